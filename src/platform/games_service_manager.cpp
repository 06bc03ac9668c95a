/*
 * Passes achievement unlocks to the games service and holds on to those that did not get through.
 * An unlock goes straight to Report when the player is signed in and into pending_ otherwise; a
 * successful sign-in sends the whole of pending_ through Report again. The service's answer then
 * removes the identifier or keeps it, and the list is written to the preferences if there are any.
 * Callbacks capture the manager itself, so it must still exist when the service answers.
 */
#include "platform/games_service_manager.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <nlohmann/json.hpp>

#include "runtime/log.h"

namespace ZeltUtility {
namespace {

GamesServiceManager* managerOverride = nullptr;

}  // namespace

GamesServiceManager::GamesServiceManager(Kelo::Platform::IGamesService& service,
                                         Preferences* preferences)
    : service_(service) {
  UsePreferences(preferences);
}

void GamesServiceManager::UsePreferences(Preferences* preferences) {
  if (preferences == preferences_) return;
  preferences_ = preferences;
  if (!preferences_) return;
  // The memory list is set aside so that stored identifiers come first and keep the oldest-first
  // order; Keep drops duplicates. Stored g0, g1 joined with g1, g2 in memory gives g0, g1, g2.
  const std::vector<std::string> inMemory = pending_;
  pending_.clear();
  try {
    const std::string stored = preferences_->GetString(kPendingKey);
    if (!stored.empty())
      for (const auto& id : nlohmann::json::parse(stored))
        if (id.is_string()) Keep(id.get<std::string>());
  } catch (const nlohmann::json::exception& e) {
    LogWarning(std::string("The achievements waiting for the games service were unreadable: ") +
               e.what());
    pending_.clear();
  }
  for (const auto& id : inMemory) Keep(id);
  if (!inMemory.empty()) StorePending();
}

GamesServiceManager& GamesServiceManager::Instance() {
  if (managerOverride) return *managerOverride;
  // Built on the first call made without an override, and without preferences until UsePreferences
  // supplies them.
  static GamesServiceManager shared(Kelo::Platform::GamesService(), nullptr);
  return shared;
}

void GamesServiceManager::SetInstance(GamesServiceManager* manager) {
  managerOverride = manager;
}

void GamesServiceManager::Authenticate() {
  service_.Authenticate(false, [this](Kelo::Platform::SignInStatus status) {
    ProcessAuthentication(status);
  });
}

void GamesServiceManager::ProcessAuthentication(Kelo::Platform::SignInStatus status) {
  if (status != Kelo::Platform::SignInStatus::Success) {
    LogWarning("Games service sign-in failed with error: " +
               std::string(Kelo::Platform::SignInStatusName(status)));
    return;
  }
  // Iterates over a copy: the service may answer before ReportProgress returns, and Forget would
  // then erase from pending_ in the middle of the loop.
  const std::vector<std::string> waiting = pending_;
  for (const auto& id : waiting) Report(id);
}

void GamesServiceManager::UnlockAchievement(const std::string& achievementId) {
  if (achievementId.empty()) return;
  if (!service_.IsAuthenticated()) {
    Keep(achievementId);
    StorePending();
    return;
  }
  Report(achievementId);
}

void GamesServiceManager::ShowAchievements() {
  if (service_.IsAuthenticated()) {
    service_.ShowAchievementsUI();
    return;
  }
  service_.Authenticate(true, [this](Kelo::Platform::SignInStatus status) {
    ProcessAuthentication(status);
  });
}

void GamesServiceManager::Report(const std::string& achievementId) {
  // The identifier is captured by value because the answer may arrive after the caller's string is
  // gone.
  service_.ReportProgress(achievementId, 100, [this, achievementId](bool ok) {
    if (ok) {
      LogInformation("Achievement unlocked: " + achievementId);
      Forget(achievementId);
    } else {
      LogWarning("Failed to unlock achievement: " + achievementId);
      Keep(achievementId);
    }
    StorePending();
  });
}

void GamesServiceManager::Keep(const std::string& achievementId) {
  if (std::find(pending_.begin(), pending_.end(), achievementId) == pending_.end())
    pending_.push_back(achievementId);
}

void GamesServiceManager::Forget(const std::string& achievementId) {
  std::erase(pending_, achievementId);
}

void GamesServiceManager::StorePending() {
  if (!preferences_) return;
  // dump throws on text that is not valid UTF-8. A failure here costs only the stored copy; the
  // list in memory stays and is written again at the next change.
  try {
    preferences_->SetString(kPendingKey, nlohmann::json(pending_).dump());
    preferences_->Save();
  } catch (const std::exception& e) {
    LogWarning(std::string("The achievements waiting for the games service were not saved: ") +
               e.what());
  }
}

}  // namespace ZeltUtility
