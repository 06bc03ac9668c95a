// MenuToggler: the menu over the card screen — its panels (menu, language, credits, debug),
// the restart with its confirmation, the privacy page, the version.
//
// The bar's menu button shows UIMenuScreen (the object that holds this component) and turns
// the card drag off; CloseMenu hides it again and turns the drag back on only when the play
// button sits landed (its anchored y below playBtnLandedMaxY): with another tab open the card
// stays still. Whenever the menu is hidden it returns to its first page, so it always opens on
// the menu panel.
//
// Restart (ConfirmRestart(true)): the confirm button goes non-interactive, the law music fades
// out over 1 s, and after 1 s the saved game is deleted with its past history
// (SaveSystem::DeleteGameState(false): the new match does not inherit this one), the
// notifications are reset and the application restarts at its first scene. If the save files
// could not be deleted the game does not restart — it would only resume the match the player
// asked to leave —: the failure is logged, the law music comes back and the menu shows again
// with the confirm button interactive, so the player can try again.
//
// The back key (Escape, a controller's B) steps back out of what is open through the panels'
// own keys (ButtonKeys on each panel naming its close button, see platform/button_keys.h): the
// restart's confirmation or a page of the menu back to the menu panel, the menu panel out of the
// menu.
//
// Scene settings: "CardScreen", "UIMenuScreen", "MenuContainer", "MenuPanel", "LanguagePanel",
// "CreditsPanel", "RestartPanel", "DebugPanel" (objects; any may be left out), "restartConfirmBtn"
// (Button), "cardPlayBtnRectTrans" (the play button's object; without it the drag is always
// turned back on), "playBtnLandedMaxY" (default 55), "appVersion" (Text), "CardDragController"
// (the object holding the card's drag), "gameManager" (GameManager), "privacyPolicyUrl" (the
// address the privacy row opens). Operations: CloseMenu, PlayTap, ToggleMenuItem (string),
// OpenPrivacyLink, OnRestartItemClicked, ConfirmRestart (bool). Thread: main only.
#pragma once

#include <map>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"
#include "view/flow/card_loop_ports.h"

namespace Kelo::Platform {
class Button;
class GameObject;
class Text;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class GameManager;

class MenuToggler : public Kelo::Platform::Component {
 public:
  static constexpr double kRestartDelayMs = 1000;
  static constexpr float kLawMusicFadeSeconds = 1;

  Kelo::Platform::Ref<Kelo::Platform::GameObject> CardScreen;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> UIMenuScreen;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> MenuContainer;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> MenuPanel;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> LanguagePanel;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> CreditsPanel;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> RestartPanel;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> DebugPanel;
  Kelo::Platform::Ref<Kelo::Platform::Button> restartConfirmBtn;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> cardPlayBtnRectTrans;
  float playBtnLandedMaxY = 55;
  Kelo::Platform::Ref<Kelo::Platform::Text> appVersion;
  PortRef<ICardDrag> CardDragController;
  Kelo::Platform::Ref<GameManager> gameManager;
  std::string privacyPolicyUrl;

  void CloseMenu();
  // Plays "tap" through the audio keeper.
  void PlayTap();
  // Shows exactly the panel named `menuItemName` ("menu", "language", "credits", "debug");
  // an unknown name hides them all.
  void ToggleMenuItem(std::string menuItemName);
  // Opens privacyPolicyUrl in the browser (platform/url_opener.h).
  void OpenPrivacyLink();
  void OnRestartItemClicked();
  // false: back to the menu panel. true: the restart (see the file comment). Either does
  // nothing while a confirmed restart runs: a late tap on cancel cannot half-stop it.
  void ConfirmRestart(bool confirm);

  const std::map<std::string, Kelo::Platform::Ref<Kelo::Platform::GameObject>>& panels() const {
    return _panels;
  }
  bool restarting() const { return restarting_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
  void OnDisable() override;

 private:
  ZeltUtility::Task<void> Restart();
  void ShowMenuPanel();

  std::map<std::string, Kelo::Platform::Ref<Kelo::Platform::GameObject>> _panels;
  bool restarting_ = false;
};

}  // namespace ZeltViewGraphics
