#include "platform/local_games_service.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "runtime/app_folders.h"
#include "runtime/log.h"

namespace Kelo::Platform {
namespace {

IGamesService* gamesOverride = nullptr;
IReviewService* reviewOverride = nullptr;

std::vector<std::string> ReadUnlocked(const std::filesystem::path& file) {
  std::vector<std::string> ids;
  std::ifstream stream(file);
  if (!stream) return ids;
  try {
    const auto document = nlohmann::json::parse(stream);
    for (const auto& id : document.at("unlocked"))
      if (id.is_string()) ids.push_back(id.get<std::string>());
  } catch (const nlohmann::json::exception& e) {
    ZeltUtility::LogWarning("The local games service's file " + file.string() +
                            " is damaged and counts as empty: " + e.what());
    ids.clear();
  }
  return ids;
}

}  // namespace

std::string_view SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::NetworkError: return "NetworkError";
    case SignInStatus::InternalError: return "InternalError";
  }
  return "InternalError";
}

LocalGamesService::LocalGamesService(std::filesystem::path file) : file_(std::move(file)) {}

const std::filesystem::path& LocalGamesService::file() const {
  if (file_.empty()) file_ = ZeltUtility::ApplicationDataFolder() / kFileName;
  return file_;
}

void LocalGamesService::Authenticate(bool, std::function<void(SignInStatus)> done) {
  signedIn_ = true;
  if (done) done(SignInStatus::Success);
}

void LocalGamesService::ReportProgress(const std::string& id, double progress,
                                       std::function<void(bool)> done) {
  bool ok = signedIn_;
  if (ok && progress >= 100) {
    std::filesystem::path file;
    try {
      file = this->file();
    } catch (const std::exception& e) {
      ZeltUtility::LogWarning(std::string("No data folder for the games service: ") + e.what());
      if (done) done(false);
      return;
    }
    auto ids = ReadUnlocked(file);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
      ids.push_back(id);
      const std::filesystem::path temporary = file.string() + ".tmp";
      {
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"unlocked", ids}}.dump(2) << '\n';
        ok = static_cast<bool>(out.flush());
      }
      std::error_code error;
      if (ok) std::filesystem::rename(temporary, file, error);
      if (!ok || error) {
        ok = false;
        std::filesystem::remove(temporary, error);
      }
    }
  }
  if (done) done(ok);
}

std::vector<std::string> LocalGamesService::unlocked() const {
  return ReadUnlocked(file());
}

void DesktopReviewService::OpenUrl(const std::string& address) {
  ZeltUtility::LogInformation("Opening the store page: " + address);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
    return;
  if (SDL_OpenURL(address.c_str()) != 0)
    ZeltUtility::LogWarning(std::string("The store page could not be opened: ") + SDL_GetError());
}

IGamesService& GamesService() {
  if (gamesOverride) return *gamesOverride;
  static LocalGamesService local{std::filesystem::path()};
  return local;
}

IReviewService& ReviewService() {
  static DesktopReviewService desktop;
  return reviewOverride ? *reviewOverride : desktop;
}

void SetGamesService(IGamesService* service) { gamesOverride = service; }
void SetReviewService(IReviewService* service) { reviewOverride = service; }

}  // namespace Kelo::Platform
