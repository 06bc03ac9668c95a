#include "view/menu/register_menu.h"

#include "platform/component_registry.h"
#include "view/menu/background_layer_action_handler.h"
#include "view/menu/debug_toggle.h"
#include "view/menu/kelo_debug.h"
#include "view/menu/loading_animation.h"
#include "view/menu/loading_screen.h"

namespace ZeltViewGraphics {

void RegisterMenuComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<BackgroundLayerActionHandler>("BackgroundLayerActionHandler")
      .Operation("ToggleMenuButtonInteractability",
                 &BackgroundLayerActionHandler::ToggleMenuButtonInteractability)
      .Operation("EnableMenuInteractability",
                 &BackgroundLayerActionHandler::EnableMenuInteractability);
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
  registry.Register<Midvale::DebugToggle>("DebugToggle")
      .Operation("ToggleDebugInfo", &Midvale::DebugToggle::ToggleDebugInfo);
}

}  // namespace ZeltViewGraphics
