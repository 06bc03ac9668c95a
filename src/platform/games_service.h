// The platform's game services, behind interfaces of our own: the games service (sign-in,
// achievements unlocked, the service's achievements view) and the store's in-app review
// (a review ticket, the review dialog, the store page).
//
// The game reaches them through GamesService() and ReviewService(). On this desktop they are
// LocalGamesService and DesktopReviewService (local_games_service.h); tests put fakes in their
// place (fake_games_service.h) with SetGamesService / SetReviewService. What is set is
// borrowed and must outlive its use; null returns to the desktop backends.
// Thread: main only; completion callbacks and tasks complete on the main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/task.h"

namespace Kelo::Platform {

enum class SignInStatus { Success, Canceled, NetworkError, InternalError };
// "Success", "Canceled", "NetworkError", "InternalError".
std::string_view SignInStatusName(SignInStatus status);

class IGamesService {
 public:
  virtual ~IGamesService() = default;
  // Signs the player in; `interactive` lets the platform show its sign-in dialog. Calls `done`
  // exactly once with the result, possibly before returning.
  virtual void Authenticate(bool interactive, std::function<void(SignInStatus)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Reports `progress` (0..100, 100 unlocks) for the service's achievement `id`; calls `done`
  // exactly once with whether the service took it, possibly before returning.
  virtual void ReportProgress(const std::string& id, double progress,
                              std::function<void(bool)> done) = 0;
  // Opens the service's list of achievements.
  virtual void ShowAchievementsUI() = 0;
};

class IReviewService {
 public:
  virtual ~IReviewService() = default;
  // Asks the store for a review ticket; completes with whether one was granted.
  virtual ZeltUtility::Task<bool> RequestReviewFlow() = 0;
  // Shows the store's review dialog with the ticket last granted; completes when it has closed,
  // with false when it could not be shown. Whether the player reviewed is never known.
  virtual ZeltUtility::Task<bool> LaunchReviewFlow() = 0;
  // Opens `address` (the store page) outside the game.
  virtual void OpenUrl(const std::string& address) = 0;
};

// The process's backends: the ones set, else the desktop ones (created on first use; the games
// service keeps its file in the application data folder).
IGamesService& GamesService();
IReviewService& ReviewService();
void SetGamesService(IGamesService* service);
void SetReviewService(IReviewService* service);

}  // namespace Kelo::Platform
