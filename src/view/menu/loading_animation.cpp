#include "view/menu/loading_animation.h"

#include <utility>

#include "audio/audio_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/scheduler.h"
#include "view/show.h"

namespace ZeltViewGraphics {
void LoadingAnimation::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("loadingAnimator", loadingAnimator);
  settings.Bind("gameUIFrame", gameUIFrame);
  settings.Bind("indicatorWrapper", indicatorWrapper);
  settings.Bind("cardTextWrapper", cardTextWrapper);
  settings.Bind("gameWorld", gameWorld);
  settings.Bind("audioManager", audioManager);
  loadingAudioClip = settings.String("loadingAudioClip", loadingAudioClip);
}

void LoadingAnimation::PrepareForAnimation(bool reboot) {
  isReboot = reboot;
  Show(gameUIFrame, false);
  Show(indicatorWrapper, false);
  Show(cardTextWrapper, false);
  Show(gameWorld, false);
}

void LoadingAnimation::StartAnimation(std::function<void()> onAnimationEnd) {
  onAnimationEndCallback_ = std::move(onAnimationEnd);
  if (loadingAnimator) loadingAnimator->SetTrigger("RUN");
}

void LoadingAnimation::PlayLoadingMusic() {
  if (!audioManager) return;
  audioManager->PlayWithSfxAlt(audioManager->FindClip(loadingAudioClip), true, false);
}

void LoadingAnimation::ActivateUIFrame() {
  Show(gameUIFrame, true);
}

void LoadingAnimation::EnableIndicators() {
  Show(indicatorWrapper, true);
  if (!isReboot) {
    Show(gameWorld, true);
    return;
  }
  StartSequence(ShowWorld(true), "game world after a reboot");
}

ZeltUtility::Task<void> LoadingAnimation::ShowWorld(bool wait) {
  if (wait) co_await ZeltUtility::Delay(kRebootIndicatorsDelayMs);
  Show(gameWorld, true);
}

void LoadingAnimation::OnLoadingAnimationEnding() {
  if (loadingAnimator) loadingAnimator->SetEnabled(false);
  Show(cardTextWrapper, true);
  // Taken first: the callback may start the animation again (a reboot during the next round).
  auto callback = std::move(onAnimationEndCallback_);
  onAnimationEndCallback_ = nullptr;
  if (callback) callback();
  gameObject().SetActive(false);
}

}  // namespace ZeltViewGraphics
