#include "view/view_components.h"

#include "platform/component_registry.h"
#include "view/board/indicator_switch_board.h"
#include "view/card/register_card.h"
#include "view/flow/game_events.h"
#include "view/menu/background_layer_action_handler.h"
#include "view/progress/character_stamp_handler.h"

namespace ZeltViewGraphics {

void RegisterViewComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<ZeltEventSystem::GameEvents>("GameEvents");
  registry.Register<IndicatorSwitchBoard>("IndicatorSwitchBoard");
  registry.Register<CharacterStampHandler>("CharacterStampHandler");
  registry.Register<BackgroundLayerActionHandler>("BackgroundLayerActionHandler");
  RegisterCardComponents(registry);
}

}  // namespace ZeltViewGraphics
