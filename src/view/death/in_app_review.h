// IInAppReview: the platform's in-app review flow, offered to the player after a game over.
//
// The game-over panel starts the flow and then restarts the game, whatever the flow reports:
// a review that fails or is dismissed must never leave the player stuck on the credits.
// Until the platform's review services arrive the flow is NoInAppReview, which completes at
// once. Thread: main only.
#pragma once

#include "runtime/task.h"

namespace ZeltViewGraphics {

class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  // Shows the review dialog when the platform offers one; completes when the flow has ended.
  // May fail (rethrown by co_await); the caller goes on in any case.
  virtual ZeltUtility::Task<void> RequestReview() = 0;
};

class NoInAppReview : public IInAppReview {
 public:
  ZeltUtility::Task<void> RequestReview() override { co_return; }
};

// The process's review flow: the one given to SetInAppReview, else a NoInAppReview. Borrowed.
IInAppReview& InAppReview();
void SetInAppReview(IInAppReview* review);

}  // namespace ZeltViewGraphics
