#include "view/flow/game_manager.h"

#include <exception>
#include <string>

#include "audio/audio_manager.h"
#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "localization/translations.h"
#include "persistence/game_core.h"
#include "persistence/notification_data_save_system.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/games_service_manager.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "view/board/indicator_switch_board.h"
#include "view/board/tooltip_handler.h"
#include "view/city/city_animation_manager.h"
#include "view/flow/across_scene_variable_carrier.h"
#include "view/flow/back_key.h"
#include "view/flow/card_manager.h"
#include "view/flow/scene_services.h"
#include "view/flow/start_error.h"
#include "view/menu/background_layer_action_handler.h"
#include "view/menu/kelo_debug.h"
#include "view/menu/loading_animation.h"
#include "view/progress/achievements_content_handler.h"
#include "view/progress/roadmap_content_handler.h"

namespace ZeltViewGraphics {

void GameManager::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("cardManager", cardManager);
  settings.Bind("achievementsContentHandler", achievementsContentHandler);
  settings.Bind("roadmapContentHandler", roadmapContentHandler);
  settings.Bind("cityAnimationManager", cityAnimationManager);
  settings.Bind("indicators", indicators);
  settings.Bind("tooltipHandler", tooltipHandler);
  settings.Bind("pendingAnimator", pendingAnimator);
  settings.Bind("loadingAnimation", loadingAnimation);
  settings.Bind("pendingAnimationText", pendingAnimationText);
  settings.Bind("keloDebug", keloDebug);
  settings.Bind("backgroundLayerActionHandler", backgroundLayerActionHandler);
  settings.Bind("audioManager", audioManager);
  settings.Bind("menuButton", menuButton);
}

void GameManager::Start() {
  auto& games = ZeltUtility::GamesServiceManager::Instance();
  games.UsePreferences(&SceneServices::preferences());
  games.Authenticate();
  RunStartGameManager(false);
}

void GameManager::OnDestroy() {
  // The games service outlives the scene; the preferences it was handed may not.
  ZeltUtility::GamesServiceManager::Instance().UsePreferences(nullptr);
}

void GameManager::Update() {
  CheckBackKey(engine());
}

void GameManager::RunStartGameManager(bool reboot) {
  StartSequence(StartGameManager(reboot), reboot ? "start after a reboot" : "start");
}

ZeltUtility::Task<void> GameManager::StartGameManager(bool reboot) {
  ready_ = false;
  auto caption = SceneServices::translations().GetTranslation(reboot ? "rebooting" : "loading");
  const std::string text = co_await std::move(caption);
  if (pendingAnimationText) pendingAnimationText->SetText(text + "...");

  if (pendingAnimator) {
    pendingAnimator->gameObject().SetActive(true);
    pendingAnimator->SetEnabled(true);
  }
  if (loadingAnimation) loadingAnimation->PrepareForAnimation(reboot);

  if (!reboot) {
    auto init = initGameEngine();
    if (!co_await std::move(init)) co_return;
  }

  if (pendingAnimator) pendingAnimator->SetTrigger("END");
  co_await ZeltUtility::Delay(reboot ? kRebootCaptionMs : kCaptionMs);
  if (loadingAnimation) loadingAnimation->PlayLoadingMusic();
  if (reboot) co_await ZeltUtility::Delay(kRebootMusicMs);

  if (pendingAnimator) {
    pendingAnimator->SetEnabled(false);
    pendingAnimator->gameObject().SetActive(false);
  }
  if (!loadingAnimation) co_return;
  Kelo::Platform::Ref<GameManager> self(this);
  loadingAnimation->StartAnimation([self, reboot] {
    if (self)
      self->StartSequence(self->OnLoadingAnimationEnd(reboot), "loading animation end");
  });
}

ZeltUtility::Task<bool> GameManager::initGameEngine() {
  AcrossSceneVariableCarrier* carrier = AcrossSceneVariableCarrier::Instance();
  core_ = carrier ? carrier->core : nullptr;
  if (!core_ || !core_->CoreInitialized()) {
    auto core = std::make_shared<ZeltUtility::GameCore>(SceneServices::saves());
    std::exception_ptr failure;
    try {
      auto init = core->InitGameCore();
      co_await std::move(init);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      core_.reset();
      const std::string reason = StartErrorReason(failure);
      ZeltUtility::LogError("The game core could not be built: " + reason);
      auto message = StartErrorText(reason);
      const std::string text = co_await std::move(message);
      if (pendingAnimationText) pendingAnimationText->SetText(text);
      co_return false;
    }
    core_ = core;
    if ((carrier = AcrossSceneVariableCarrier::Instance())) carrier->core = core_;
  }
  ZeltController::CoreKeeper::instance().SetCoreAttributes(*core_);
  // Headless scenes have no player: the keeper then keeps what it has.
  if (audioManager) ZeltController::AudioKeeper::instance().init(audioManager.get());

  if (achievementsContentHandler) {
    auto badges = achievementsContentHandler->Initialize();
    co_await std::move(badges);
  }
  if (roadmapContentHandler) {
    auto roadmap = roadmapContentHandler->Initialize();
    co_await std::move(roadmap);
    roadmapContentHandler->RestoreMissionNotifications();
  }
  if (cityAnimationManager) cityAnimationManager->Initialize();
  if (indicators) indicators->Initialize();
  if (cardManager) cardManager->Initialize();
  if (tooltipHandler) tooltipHandler->Initialize();
  if (keloDebug) keloDebug->Initialize();
  co_await ZeltUtility::Delay(kEngineSettleMs);
  co_return true;
}

ZeltUtility::Task<void> GameManager::OnLoadingAnimationEnd(bool reboot) {
  if (loadingAnimation) loadingAnimation->ActivateUIFrame();
  ZeltController::AudioKeeper::instance().PlayLaw(
      ZeltController::CoreKeeper::instance().GetCurrentLawRate());
  if (reboot) {
    if (cardManager) cardManager->TakeActionOnDiceCard();
    if (achievementsContentHandler) achievementsContentHandler->ToggleNotificationBeacon();
  } else if (cardManager) {
    auto draw = cardManager->TakeActionOnNewCardDraw();
    co_await std::move(draw);
  }
  if (indicators) indicators->ToggleOracleIcon(true);
  if (tooltipHandler) tooltipHandler->EnableMainIndicatorTooltips();
  if (cityAnimationManager) cityAnimationManager->Initialize();
  if (backgroundLayerActionHandler) backgroundLayerActionHandler->ToggleRoadmapButtonAnimator();
  co_await ZeltUtility::Delay(kMenuAfterLoadingMs);
  if (backgroundLayerActionHandler) backgroundLayerActionHandler->EnableMenuInteractability();
  if (menuButton) menuButton->SetInteractable(true);
  ready_ = true;
}

void GameManager::ResetNotifications() {
  auto& preferences = SceneServices::preferences();
  ZeltUtility::NotificationDataSaveSystem notifications(preferences);
  using Lists = ZeltUtility::NotificationDataSaveSystem;
  try {
    notifications.SaveData(Lists::CHARACTERS, {}, false);
    notifications.SaveData(Lists::ACHIEVEMENTS, {}, false);
    preferences.SetInt("law_notification_on", 0);
    const int act = ZeltController::CoreKeeper::instance().GetAct();
    for (int a = 0; a <= act; ++a) {
      const std::string key = std::string(Lists::MILESTONE_MI) + std::to_string(a);
      notifications.SaveData(key, {}, false);
      preferences.SetInt(key + "_fresh_act", 0);
    }
    preferences.Save();
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The notifications could not be reset: ") + e.what());
  }
}

}  // namespace ZeltViewGraphics
