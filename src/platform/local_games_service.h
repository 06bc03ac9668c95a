// The desktop's game services.
//
// LocalGamesService: sign-in always succeeds; unlocked achievements are kept, in the order
// first unlocked, in a JSON file ({"unlocked": ["id", ...]}) that is rewritten on each new
// unlock; a file that cannot be read counts as empty (and is replaced at the next unlock), a
// file that cannot be written fails the unlock. ShowAchievementsUI raises onShowAchievements:
// the game opens its own badges section there, since the desktop has no service of its own.
//
// DesktopReviewService: there is no review dialog on the desktop, so a ticket is always granted
// and the review completes at once; OpenUrl hands the address to the desktop's browser, except
// on headless drivers (offscreen, dummy), where it is only logged.
// Thread: main only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/games_service.h"
#include "platform/signal.h"

namespace Kelo::Platform {

class LocalGamesService : public IGamesService {
 public:
  static constexpr const char* kFileName = "games_service.json";

  // `file` empty: kFileName in the application data folder, located when first needed (so a
  // service that unlocks nothing never creates the folder).
  explicit LocalGamesService(std::filesystem::path file);

  void Authenticate(bool interactive, std::function<void(SignInStatus)> done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  void ReportProgress(const std::string& id, double progress,
                      std::function<void(bool)> done) override;
  void ShowAchievementsUI() override { onShowAchievements.Invoke(); }

  // The achievements unlocked so far, as the file holds them.
  std::vector<std::string> unlocked() const;
  const std::filesystem::path& file() const;

  Signal<> onShowAchievements;

 private:
  mutable std::filesystem::path file_;
  bool signedIn_ = false;
};

class DesktopReviewService : public IReviewService {
 public:
  ZeltUtility::Task<bool> RequestReviewFlow() override { co_return true; }
  ZeltUtility::Task<bool> LaunchReviewFlow() override { co_return true; }
  void OpenUrl(const std::string& address) override;
};

}  // namespace Kelo::Platform
