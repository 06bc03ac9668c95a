// The report's "indicators" section: what the indicator board shows at the end of the run —
// the rate each force's bar stands at (or is moving to) and the law level of the law chip.
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "view/board/indicator_switch_board.h"

namespace KeloApp {

nlohmann::ordered_json ReadIndicators(Kelo::Platform::Engine& engine) {
  Kelo::Platform::Scene* scene = engine.scenes().active();
  Kelo::Platform::GameObject* object = scene ? scene->Find("Game/Board") : nullptr;
  auto* board = object ? object->GetComponent<ZeltViewGraphics::IndicatorSwitchBoard>() : nullptr;
  if (!board || !board->initialized()) return nullptr;
  return {{"ex", board->ShownRate("ex")},
          {"an", board->ShownRate("an")},
          {"ai", board->ShownRate("ai")},
          {"law", board->ShownLawLevel()}};
}

}  // namespace KeloApp
