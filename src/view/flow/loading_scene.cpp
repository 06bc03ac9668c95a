#include "view/flow/loading_scene.h"

#include <exception>

#include "audio/loading_scene_loading_audio_handler.h"
#include "persistence/game_core.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/flow/across_scene_variable_carrier.h"
#include "view/flow/back_key.h"
#include "view/flow/scene_services.h"
#include "view/flow/start_error.h"

namespace ZeltViewGraphics {

void LoadingScene::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("transition", transition);
  settings.Bind("LoadingAnimator", LoadingAnimator);
  settings.Bind("tapToContinuebtn", tapToContinuebtn);
  settings.Bind("audioHandler", audioHandler);
  settings.Bind("errorText", errorText);
  gameSceneIndex = settings.Int("gameSceneIndex", gameSceneIndex);
}

void LoadingScene::Start() {
  StartSequence(UnlockTap(), "tap to continue");
  if (audioHandler) audioHandler->Play(static_cast<int>(kMusicFadeSeconds));
  AcrossSceneVariableCarrier* carrier = AcrossSceneVariableCarrier::Instance();
  if (!carrier) {
    ZeltUtility::LogError("AcrossSceneVariableCarrier not found in the scene.");
    return;
  }
  // A carrier that survived an earlier launch of this scene still holds that launch's core.
  carrier->core.reset();
  StartSequence(BuildCore(), "game core");
}

void LoadingScene::Update() {
  CheckBackKey(engine());
}

ZeltUtility::Task<void> LoadingScene::UnlockTap() {
  co_await ZeltUtility::Delay(kTapUnlockMs);
  if (coreFailed_ || !tapToContinuebtn) co_return;
  tapToContinuebtn->SetInteractable(true);
  if (auto* animator =
          tapToContinuebtn->gameObject().GetComponentInChildren<Kelo::Platform::Animator>(true))
    animator->SetEnabled(true);
}

ZeltUtility::Task<void> LoadingScene::BuildCore() {
  auto core = std::make_shared<ZeltUtility::GameCore>(SceneServices::saves());
  std::exception_ptr failure;
  try {
    auto init = core->InitGameCore();
    co_await std::move(init);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    if (AcrossSceneVariableCarrier* carrier = AcrossSceneVariableCarrier::Instance())
      carrier->core = core;
    co_return;
  }
  coreFailed_ = true;
  const std::string reason = StartErrorReason(failure);
  ZeltUtility::LogError("The game core could not be built: " + reason);
  if (tapToContinuebtn) {
    tapToContinuebtn->SetInteractable(false);
    tapToContinuebtn->gameObject().SetActive(false);
  }
  auto message = StartErrorText(reason);
  const std::string text = co_await std::move(message);
  if (errorText) {
    errorText->SetText(text);
    errorText->gameObject().SetActive(true);
  }
}

void LoadingScene::GoToMainScene() {
  if (tapped_) return;
  tapped_ = true;
  StartSequence(LoadGameScene(), "game scene load");
  if (LoadingAnimator) LoadingAnimator->SetTrigger("End2");
  if (tapToContinuebtn) tapToContinuebtn->gameObject().SetActive(false);
  if (audioHandler) audioHandler->Stop(0);
  StartSequence(UnlockGameScene(), "game scene unlock");
}

ZeltUtility::Task<void> LoadingScene::LoadGameScene() {
  load_ = engine().scenes().LoadAsync(gameSceneIndex);
  load_->allowActivation = false;
  co_await ZeltUtility::Delay(kMinimumLoadMs);
  // This scene goes when the game scene activates, and this sequence with it.
  while (!load_->isDone()) {
    if (!mainSceneLocked) load_->allowActivation = true;
    co_await ZeltUtility::NextFrame();
  }
}

ZeltUtility::Task<void> LoadingScene::UnlockGameScene() {
  co_await ZeltUtility::Delay(kUnlockAfterTapMs);
  mainSceneLocked = false;
}

void LoadingScene::PlayCrossFadeStart() {
  StartSequence(CrossFade(), "quick start");
}

ZeltUtility::Task<void> LoadingScene::CrossFade() {
  if (transition) transition->SetTrigger("QUICK_START");
  co_await ZeltUtility::Delay(kCrossFadeMs);
}

}  // namespace ZeltViewGraphics
