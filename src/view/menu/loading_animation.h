// LoadingAnimation: the curtain that opens on the game scene at launch and after a reboot.
//
// The game manager prepares it (PrepareForAnimation hides the game frame, the indicators, the
// card texts and the game world), plays its music and starts it (StartAnimation fires "RUN" on
// the loading animator). The animation itself drives the rest through two events of its clip,
// sent to this object: EnableIndicators (the indicators, then the game world — 1.2 s later
// after a reboot), and OnLoadingAnimationEnding (the animator is disabled, the card texts
// shown, the callback run and this object hidden). The clip must send EnableIndicators more
// than 1.2 s before OnLoadingAnimationEnding, since hiding this object ends its sequences.
// ActivateUIFrame shows the game frame when the loading has ended.
//
// Scene settings: "loadingAnimator" (Animator), "gameUIFrame", "indicatorWrapper",
// "cardTextWrapper", "gameWorld" (objects), "loadingAudioClip" (clip name), "audioManager"
// (AudioManager). Operations: EnableIndicators, OnLoadingAnimationEnding, ActivateUIFrame,
// PlayLoadingMusic. Thread: main only.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class Animator;
class GameObject;
}  // namespace Kelo::Platform
namespace ZeltAudio {
class AudioManager;
}

namespace ZeltViewGraphics {

class LoadingAnimation : public Kelo::Platform::Component {
 public:
  static constexpr double kRebootIndicatorsDelayMs = 1200;

  Kelo::Platform::Ref<Kelo::Platform::Animator> loadingAnimator;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> gameUIFrame;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> indicatorWrapper;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> cardTextWrapper;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> gameWorld;
  std::string loadingAudioClip;
  Kelo::Platform::Ref<ZeltAudio::AudioManager> audioManager;

  bool isReboot = false;

  void PrepareForAnimation(bool reboot);
  // Keeps `onAnimationEnd` (run once, by OnLoadingAnimationEnding) and fires "RUN".
  void StartAnimation(std::function<void()> onAnimationEnd);
  // Plays loadingAudioClip once on the alternative effects channel.
  void PlayLoadingMusic();
  void ActivateUIFrame();
  void EnableIndicators();
  void OnLoadingAnimationEnding();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ZeltUtility::Task<void> ShowWorld(bool wait);

  std::function<void()> onAnimationEndCallback_;
};

}  // namespace ZeltViewGraphics
