// GamesServiceManager: what the game asks of the platform's games service — a silent sign-in
// when the game scene starts, achievements reported as unlocked, the service's achievements
// view — over the backend of games_service.h.
//
// An achievement that cannot be reported (the player is signed out, or the service refused it)
// is not lost: it waits in a list kept in the preferences (kPendingKey, a JSON array of the
// service's identifiers, written as it changes) and is reported again after the next successful
// sign-in, once per identifier.
//
// Instances: the game uses Instance(), over GamesService(), whose list lives in memory until the
// game scene hands it its preferences (UsePreferences); tests make their own over a fake service
// and their own preferences and may SetInstance it (borrowed; null returns to the shared one).
// Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/games_service.h"
#include "runtime/preferences.h"

namespace ZeltUtility {

class GamesServiceManager {
 public:
  static constexpr const char* kPendingKey = "kelo_games_service_pending";

  // Expects: `service` and `preferences` (may be null: the list then lives in memory only)
  // outlive this object.
  GamesServiceManager(Kelo::Platform::IGamesService& service, Preferences* preferences);

  static GamesServiceManager& Instance();
  static void SetInstance(GamesServiceManager* manager);

  // Keeps the waiting list in `preferences` from now on (borrowed; must outlive its use): what
  // they hold joins what waits in memory, and the joined list is stored.
  void UsePreferences(Preferences* preferences);

  // Silent sign-in; its result goes to ProcessAuthentication.
  void Authenticate();
  // Logs a failed sign-in; after a successful one reports every waiting achievement.
  void ProcessAuthentication(Kelo::Platform::SignInStatus status);
  // Reports the achievement `achievementId` (the service's identifier) as unlocked; logs
  // "Achievement unlocked: ID" or "Failed to unlock achievement: ID". Signed out, or refused,
  // it waits for the next sign-in. An empty identifier (no such achievement in the service)
  // is ignored.
  void UnlockAchievement(const std::string& achievementId);
  // Signed in: opens the service's achievements view; signed out: an interactive sign-in
  // (the view is not opened afterwards).
  void ShowAchievements();

  // The identifiers waiting for a sign-in, oldest first.
  const std::vector<std::string>& pending() const { return pending_; }

 private:
  void Report(const std::string& achievementId);
  void Keep(const std::string& achievementId);
  void Forget(const std::string& achievementId);
  void StorePending();

  Kelo::Platform::IGamesService& service_;
  Preferences* preferences_ = nullptr;
  std::vector<std::string> pending_;
};

}  // namespace ZeltUtility
