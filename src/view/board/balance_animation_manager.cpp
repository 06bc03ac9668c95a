/*
 * Decides on each showing of the screen between a fresh move and the restored pose. OnEnable
 * starts ShowLevel, which rereads the level through OnNewCardDraw; the played flag then selects
 * the level's trigger or the state that OnDisable saved.
 */
#include "view/board/balance_animation_manager.h"

#include "platform/settings.h"
#include "runtime/scheduler.h"
#include "view/board/law_level_reader.h"
#include "view/board/law_levels.h"
#include "view/flow/game_events.h"

void BalanceAnimationManager::Load(Kelo::Platform::Settings& s) {
  s.Bind("balanceAnimator", balanceAnimator);
}

void BalanceAnimationManager::OnNewCardDraw() {
  const auto level = ZeltViewGraphics::ReadShownLawLevel("BalanceAnimationManager");
  // An unreadable or unchanged level leaves the flag alone, so only a real change, such as 0 to 1,
  // earns another move.
  if (!level || *level == currentLawLevel_) return;
  currentLawLevel_ = *level;
  newBalanceAnimationPlayed_ = false;
}

void BalanceAnimationManager::OnEnable() {
  if (!started_) {
    // An unreadable level counts as 0 until ShowLevel reads it again.
    currentLawLevel_ = ZeltViewGraphics::ReadShownLawLevel("BalanceAnimationManager").value_or(0);
    if (auto* events = ZeltEventSystem::GameEvents::current)
      ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
    newBalanceAnimationPlayed_ = false;
    started_ = true;
  }
  StartSequence(ShowLevel(), "BalanceAnimationManager.ShowLevel");
}

ZeltUtility::Task<void> BalanceAnimationManager::ShowLevel() {
  // One frame, so that the animator has started over and Start has read the level.
  co_await ZeltUtility::NextFrame();
  if (!balanceAnimator) co_return;
  OnNewCardDraw();  // a level that changed before the core was connected, or unseen
  if (newBalanceAnimationPlayed_) {
    if (!savedState_.state.empty())
      balanceAnimator->Play(savedState_.state, 0, savedState_.normalizedTime);
  } else {
    balanceAnimator->SetTrigger(ZeltViewGraphics::BalanceTrigger(currentLawLevel_));
    newBalanceAnimationPlayed_ = true;
  }
}

void BalanceAnimationManager::OnDisable() {
  // Saved on hiding, because the animator starts over when it is shown again.
  if (balanceAnimator) savedState_ = balanceAnimator->GetCurrentState(0);
}
