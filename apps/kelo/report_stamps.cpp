// The report's "stamps": every stamp in the database's order, {"name", "state"} with the state
// "undiscovered", "past", "discovered" or "fresh"; null without the section (another scene).
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "view/progress/character_stamp.h"
#include "view/progress/character_stamp_handler.h"

namespace KeloApp {

nlohmann::ordered_json ReadStamps(Kelo::Platform::Engine& engine) {
  using State = ZeltViewGraphics::CharacterStamp::State;
  const auto* scene = engine.scenes().active();
  const auto* handler =
      scene ? scene->FindObjectOfType<ZeltViewGraphics::CharacterStampHandler>(true) : nullptr;
  if (!handler) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto* stamp : handler->Stamps()) {
    const char* state = "undiscovered";
    switch (stamp->state()) {
      case State::Undiscovered: state = "undiscovered"; break;
      case State::Past: state = "past"; break;
      case State::Discovered: state = "discovered"; break;
      case State::Fresh: state = "fresh"; break;
    }
    out.push_back({{"name", stamp->stampId()}, {"state", state}});
  }
  return out;
}

}  // namespace KeloApp
