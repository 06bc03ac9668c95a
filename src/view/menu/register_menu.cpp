/*
 * Ties the component names and operation names that scene files use to the C++ classes and member
 * functions of the menu layer. A scene names a component by its "type", and a button's binding
 * names a target object, a component and an operation; the strings here are what those entries
 * have to match. Renaming a method is therefore harmless to scenes as long as its string stays,
 * while changing a string means changing the scenes that use it.
 */
#include "view/menu/register_menu.h"

#include "platform/component_registry.h"
#include "view/menu/background_layer_action_handler.h"
#include "view/menu/canvas_sprite_scaling.h"
#include "view/menu/debug_toggle.h"
#include "view/menu/kelo_debug.h"
#include "view/menu/language_selector.h"
#include "view/menu/loading_animation.h"
#include "view/menu/loading_screen.h"
#include "view/menu/menu_screen.h"
#include "view/menu/menu_toggler.h"

namespace ZeltViewGraphics {

void RegisterMenuComponents(Kelo::Platform::ComponentRegistry& registry) {
  // Each Operation call continues the registration begun by Register, so the operations belong to
  // the component named at the head of the chain.
  registry.Register<BackgroundLayerActionHandler>("BackgroundLayerActionHandler")
      .Operation("ToggleMenuButtonInteractability",
                 &BackgroundLayerActionHandler::ToggleMenuButtonInteractability)
      .Operation("EnableMenuInteractability",
                 &BackgroundLayerActionHandler::EnableMenuInteractability)
      .Operation("ToggleButtonActions", &BackgroundLayerActionHandler::ToggleButtonActions)
      .Operation("OnMenuButtonClick", &BackgroundLayerActionHandler::OnMenuButtonClick)
      .Operation("ToggleRoadmapButtonAnimator",
                 &BackgroundLayerActionHandler::ToggleRoadmapButtonAnimator)
      .Operation("TogglePlayBtnAnimation", &BackgroundLayerActionHandler::TogglePlayBtnAnimation)
      .Operation("ToggleLawBtnAnimation", &BackgroundLayerActionHandler::ToggleLawBtnAnimation)
      .Operation("ToggleButtonColors", &BackgroundLayerActionHandler::ToggleButtonColors);
  registry.Register<LoadingAnimation>("LoadingAnimation")
      .Operation("EnableIndicators", &LoadingAnimation::EnableIndicators)
      .Operation("OnLoadingAnimationEnding", &LoadingAnimation::OnLoadingAnimationEnding)
      .Operation("ActivateUIFrame", &LoadingAnimation::ActivateUIFrame)
      .Operation("PlayLoadingMusic", &LoadingAnimation::PlayLoadingMusic);
  registry.Register<LoadingScreen>("LoadingScreen")
      .Operation("ActivateScreen", &LoadingScreen::ActivateScreen);
  registry.Register<KeloDebug>("KeloDebug")
      .Operation("ReadInputFieldText", &KeloDebug::ReadInputFieldText)
      .Operation("GenerateConfigBinary", &KeloDebug::GenerateConfigBinary)
      .Operation("OnNewCardDraw", &KeloDebug::OnNewCardDraw);
  // The registered name leaves out the Midvale namespace, so scenes write plain "DebugToggle".
  registry.Register<Midvale::DebugToggle>("DebugToggle")
      .Operation("ToggleDebugInfo", &Midvale::DebugToggle::ToggleDebugInfo);
  // ToggleMenuItem takes a string and ConfirmRestart a bool, which come from the binding's
  // "argument": "menu" on a page's close button, or false on the restart's Cancel.
  registry.Register<MenuToggler>("MenuToggler")
      .Operation("CloseMenu", &MenuToggler::CloseMenu)
      .Operation("PlayTap", &MenuToggler::PlayTap)
      .Operation("ToggleMenuItem", &MenuToggler::ToggleMenuItem)
      .Operation("OpenPrivacyLink", &MenuToggler::OpenPrivacyLink)
      .Operation("OnRestartItemClicked", &MenuToggler::OnRestartItemClicked)
      .Operation("ConfirmRestart", &MenuToggler::ConfirmRestart);
  registry.Register<MenuScreen>("MenuScreen")
      .Operation("ActivateNextScreen", &MenuScreen::ActivateNextScreen)
      .Operation("ActivateCardScreen", &MenuScreen::ActivateCardScreen);
  registry.Register<LanguageSelector>("LanguageSelector")
      .Operation("SelectLanguage", &LanguageSelector::SelectLanguage);
  // No operations: a scene only configures this one, through settings such as "canvasScaler" and
  // "refscale", and no button can call it.
  registry.Register<Midvale::CanvasSpriteScaling>("CanvasSpriteScaling");
}

}  // namespace ZeltViewGraphics
