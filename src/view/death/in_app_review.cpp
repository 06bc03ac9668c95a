#include "view/death/in_app_review.h"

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

}  // namespace ZeltViewGraphics
