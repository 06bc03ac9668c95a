// The in-app review offered to the player after a game over.
//
// IInAppReview is what the game-over panel asks: run the review flow and complete when it has
// ended. The panel restarts the game afterwards whatever the flow reports, so that a review that
// fails or is dismissed never leaves the player on the credits. The process's flow is the live
// InAppReviewManager of the game scene, else NoInAppReview (completes at once).
//
// InAppReviewManager (component): when it starts it asks the store for a review ticket. The
// review (LaunchReview) uses that ticket, or asks again, this time opening the store page when
// the answer is no; it then shows the store's review dialog and forgets the ticket; a dialog that
// cannot be shown opens the store page instead. With restartGame the first scene is loaded after
// a review that was shown.
//
// Scene settings: "storePageAddress" (the store's page for apps, without the query) and
// "applicationId"; the page opened is storePageAddress + "?id=" + applicationId.
// Operations: RateAndReview (bool), DirectlyOpen. The store services are the platform's
// (platform/games_service.h: ReviewService()). Thread: main only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "runtime/task.h"

namespace ZeltViewGraphics {

class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  // Runs the review flow; completes when it has ended. May fail (rethrown by co_await); the
  // caller goes on in any case.
  virtual ZeltUtility::Task<void> RequestReview() = 0;
};

class NoInAppReview : public IInAppReview {
 public:
  ZeltUtility::Task<void> RequestReview() override { co_return; }
};

// The process's review flow: the one given to SetInAppReview, else a NoInAppReview. Borrowed.
IInAppReview& InAppReview();
void SetInAppReview(IInAppReview* review);

class InAppReviewManager : public Kelo::Platform::Component, public IInAppReview {
 public:
  std::string storePageAddress = "https://store.kelo.invalid/apps/details";
  std::string applicationId = "org.kelo.game";

  // Asks the store for a ticket; without one and with `force`, opens the store page.
  ZeltUtility::Task<void> InitReview(bool force);
  // Starts LaunchReview(restartGame) as a sequence of this component.
  void RateAndReview(bool restartGame);
  ZeltUtility::Task<void> LaunchReview(bool restartGame);
  void DirectlyOpen();
  // The game-over panel's review: LaunchReview without the restart (the panel restarts).
  ZeltUtility::Task<void> RequestReview() override { return LaunchReview(false); }

  bool hasTicket() const { return ticket_; }
  std::string StorePage() const { return storePageAddress + "?id=" + applicationId; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  bool ticket_ = false;
  // Bumped to stop the ticket request in flight: its answer is then ignored.
  std::uint64_t request_ = 0;
};

}  // namespace ZeltViewGraphics
