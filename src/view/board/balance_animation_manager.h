// BalanceAnimationManager: the law balance of the law screen. It plays the balance's move to
// the current law level the first time the screen is shown after the level changed, and
// otherwise, when the screen is shown again, restores the balance where it was left, so a
// player who reopens the screen does not see the same move twice.
//
// Scene settings: "balanceAnimator" (an Animator with the triggers "VB 2", "VB 1", "NEUTRO",
// "HM 1", "HM 2"). The law level is read through the core keeper; a level outside -2..2 shows
// the nearest one with a warning. Listens to onNewCardDraw for its scene's life.
// Thread: main only.
#pragma once

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

class BalanceAnimationManager : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::Animator> balanceAnimator;

  int currentLawLevel() const { return currentLawLevel_; }
  bool newBalanceAnimationPlayed() const { return newBalanceAnimationPlayed_; }
  const Kelo::Platform::AnimatorStateInfo& savedState() const { return savedState_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnNewCardDraw();
  ZeltUtility::Task<void> ShowLevel();

  int currentLawLevel_ = 0;
  bool newBalanceAnimationPlayed_ = false;
  bool started_ = false;
  Kelo::Platform::AnimatorStateInfo savedState_;
};
