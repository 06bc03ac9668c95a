// LoadingScene: the first scene. It builds the game core in the background, lets the player
// continue after a pause, and then loads the game scene behind its closing animation.
//
// When it starts:
//   1. after 7 s of game time the tap-to-continue button becomes interactable and the animator
//      among its children is enabled;
//   2. the loading music starts with a 3 s fade;
//   3. the carrier (AcrossSceneVariableCarrier::Instance()) is looked up; without one the error
//      "AcrossSceneVariableCarrier not found in the scene." is logged and no core is built here
//      (the game scene builds its own);
//   4. a GameCore is built (InitGameCore) and stored in the carrier. A failure stores nothing,
//      is logged as an error, and is shown in `errorText` in the player's language with its
//      reason; the tap-to-continue button then stays hidden, since the game cannot go on.
// GoToMainScene (the button's click): loads the game scene (build index 1) with its activation
// held back, plays the closing animation ("End2"), hides the button, stops the music, and 3.5 s
// later unlocks the activation; the game scene becomes active no sooner than 5 s after the tap.
// A tap before the core is ready leaves the game scene to build its own: this scene's build is
// cancelled with the scene.
//
// Scene settings: "transition" (Animator, trigger "QUICK_START"), "LoadingAnimator" (Animator,
// trigger "End2"), "tapToContinuebtn" (Button), "audioHandler"
// (LoadingSceneLoadingAudioHandler), "errorText" (Text, shown only for a failed start),
// "gameSceneIndex" (default 1). Operations: GoToMainScene, PlayCrossFadeStart.
// Thread: main only.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class Animator;
class Button;
class Text;
class SceneLoad;
}  // namespace Kelo::Platform
namespace ZeltAudio {
class LoadingSceneLoadingAudioHandler;
}

namespace ZeltViewGraphics {

class LoadingScene : public Kelo::Platform::Component {
 public:
  static constexpr double kTapUnlockMs = 7000;
  static constexpr double kMusicFadeSeconds = 3;
  static constexpr double kUnlockAfterTapMs = 3500;
  static constexpr double kMinimumLoadMs = 5000;
  static constexpr double kCrossFadeMs = 2000;

  Kelo::Platform::Ref<Kelo::Platform::Animator> transition;
  Kelo::Platform::Ref<Kelo::Platform::Animator> LoadingAnimator;
  Kelo::Platform::Ref<Kelo::Platform::Button> tapToContinuebtn;
  Kelo::Platform::Ref<ZeltAudio::LoadingSceneLoadingAudioHandler> audioHandler;
  Kelo::Platform::Ref<Kelo::Platform::Text> errorText;
  int gameSceneIndex = 1;

  // While true the loaded game scene may not become active.
  bool mainSceneLocked = true;
  // Set when the core could not be built here.
  bool coreFailed() const { return coreFailed_; }
  // The game scene's load, once GoToMainScene has started it.
  const std::shared_ptr<Kelo::Platform::SceneLoad>& sceneLoad() const { return load_; }

  void GoToMainScene();
  void PlayCrossFadeStart();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
  void Update() override;

 private:
  ZeltUtility::Task<void> UnlockTap();
  ZeltUtility::Task<void> BuildCore();
  ZeltUtility::Task<void> LoadGameScene();
  ZeltUtility::Task<void> UnlockGameScene();
  ZeltUtility::Task<void> CrossFade();

  bool coreFailed_ = false;
  bool tapped_ = false;
  std::shared_ptr<Kelo::Platform::SceneLoad> load_;
};

}  // namespace ZeltViewGraphics
