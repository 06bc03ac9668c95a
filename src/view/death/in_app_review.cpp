#include "view/death/in_app_review.h"

#include "platform/engine.h"
#include "platform/games_service.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {
namespace {

IInAppReview* reviewOverride = nullptr;

}  // namespace

IInAppReview& InAppReview() {
  static NoInAppReview none;
  return reviewOverride ? *reviewOverride : none;
}

void SetInAppReview(IInAppReview* review) {
  reviewOverride = review;
}

void InAppReviewManager::Load(Kelo::Platform::Settings& settings) {
  storePageAddress = settings.String("storePageAddress", storePageAddress);
  applicationId = settings.String("applicationId", applicationId);
}

void InAppReviewManager::OnEnable() {
  SetInAppReview(this);
}

void InAppReviewManager::OnDisable() {
  if (&InAppReview() == this) SetInAppReview(nullptr);
}

void InAppReviewManager::Start() {
  StartSequence(InitReview(false), "review ticket");
}

ZeltUtility::Task<void> InAppReviewManager::InitReview(bool force) {
  const std::uint64_t request = ++request_;
  auto ask = Kelo::Platform::ReviewService().RequestReviewFlow();
  const bool granted = co_await std::move(ask);
  if (request != request_) co_return;  // stopped: a later request decides
  ticket_ = granted;
  if (!granted && force) DirectlyOpen();
}

void InAppReviewManager::RateAndReview(bool restartGame) {
  StartSequence(LaunchReview(restartGame), "review");
}

ZeltUtility::Task<void> InAppReviewManager::LaunchReview(bool restartGame) {
  if (!ticket_) {
    auto again = InitReview(true);
    co_await std::move(again);
    // Refused twice: the store page is open already, and a dialog without a ticket would only
    // fail and open it a second time.
    if (!ticket_) co_return;
  }
  auto launch = Kelo::Platform::ReviewService().LaunchReviewFlow();
  const bool shown = co_await std::move(launch);
  ticket_ = false;
  if (!shown) {
    DirectlyOpen();
    co_return;
  }
  if (restartGame) engine().scenes().LoadAsync(0);
}

void InAppReviewManager::DirectlyOpen() {
  Kelo::Platform::ReviewService().OpenUrl(StorePage());
}

}  // namespace ZeltViewGraphics
