#include "view/menu/menu_toggler.h"

#include <exception>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "persistence/save_system.h"
#include "platform/application_version.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/url_opener.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/flow/game_manager.h"
#include "view/flow/scene_services.h"
#include "view/flow/start_error.h"
#include "view/show.h"

namespace ZeltViewGraphics {

void MenuToggler::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("CardScreen", CardScreen);
  settings.Bind("UIMenuScreen", UIMenuScreen);
  settings.Bind("MenuContainer", MenuContainer);
  settings.Bind("MenuPanel", MenuPanel);
  settings.Bind("LanguagePanel", LanguagePanel);
  settings.Bind("CreditsPanel", CreditsPanel);
  settings.Bind("RestartPanel", RestartPanel);
  settings.Bind("DebugPanel", DebugPanel);
  settings.Bind("restartConfirmBtn", restartConfirmBtn);
  settings.Bind("cardPlayBtnRectTrans", cardPlayBtnRectTrans);
  playBtnLandedMaxY = settings.Float("playBtnLandedMaxY", playBtnLandedMaxY);
  settings.Bind("appVersion", appVersion);
  PortRef<ICardDrag>::Bind(settings, "CardDragController", CardDragController, "card drag");
  settings.Bind("gameManager", gameManager);
  privacyPolicyUrl = settings.String("privacyPolicyUrl", privacyPolicyUrl);
}

void MenuToggler::Start() {
  _panels = {{"menu", MenuPanel},
             {"language", LanguagePanel},
             {"credits", CreditsPanel},
             {"debug", DebugPanel}};
  if (appVersion) appVersion->SetText("v. " + std::string(Kelo::Platform::ApplicationVersion()));
}

void MenuToggler::OnDisable() {
  ShowMenuPanel();
  Show(LanguagePanel, false);
  Show(CreditsPanel, false);
  Show(RestartPanel, false);
}

void MenuToggler::ShowMenuPanel() {
  Show(MenuContainer, true);
  Show(MenuPanel, true);
}

void MenuToggler::CloseMenu() {
  Show(UIMenuScreen, false);
  const bool playLanded =
      !cardPlayBtnRectTrans || cardPlayBtnRectTrans->transform.position.y < playBtnLandedMaxY;
  if (playLanded && CardDragController) CardDragController->EnableCardDrag();
}

void MenuToggler::PlayTap() { ZeltController::AudioKeeper::instance().Play("tap"); }

void MenuToggler::ToggleMenuItem(std::string menuItemName) {
  for (const auto& [name, panel] : _panels) Show(panel, name == menuItemName);
}

void MenuToggler::OpenPrivacyLink() {
  if (privacyPolicyUrl.empty()) {
    ZeltUtility::LogWarning("The menu has no privacy policy address to open");
    return;
  }
  Kelo::Platform::OpenUrl(privacyPolicyUrl);
}

void MenuToggler::OnRestartItemClicked() {
  Show(MenuContainer, false);
  Show(RestartPanel, true);
}

void MenuToggler::ConfirmRestart(bool confirm) {
  if (restarting_) return;  // once confirmed, the restart goes through
  if (!confirm) {
    ShowMenuPanel();
    Show(RestartPanel, false);
    return;
  }
  restarting_ = true;
  if (restartConfirmBtn) restartConfirmBtn->SetInteractable(false);
  StartSequence(Restart(), "restart");
}

ZeltUtility::Task<void> MenuToggler::Restart() {
  auto& audio = ZeltController::AudioKeeper::instance();
  audio.StopPlayLaw(kLawMusicFadeSeconds);
  co_await ZeltUtility::Delay(kRestartDelayMs);
  auto& saves = SceneServices::saves();
  std::string failure;
  try {
    auto deletion = saves.DeleteGameState(false);
    co_await std::move(deletion);
    if (saves.LastSaveFailure()) failure = saves.LastSaveFailure()->reason;
  } catch (...) {
    failure = StartErrorReason(std::current_exception());
  }
  if (!failure.empty()) {
    ZeltUtility::LogError("The saved game could not be deleted, so the match goes on: " + failure);
    audio.PlayLaw(ZeltController::CoreKeeper::instance().GetCurrentLawRate());
    restarting_ = false;
    if (restartConfirmBtn) restartConfirmBtn->SetInteractable(true);
    ConfirmRestart(false);
    co_return;
  }
  if (gameManager) gameManager->ResetNotifications();
  engine().scenes().LoadAsync(0);
}

}  // namespace ZeltViewGraphics
