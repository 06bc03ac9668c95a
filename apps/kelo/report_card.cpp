// The report's "card": the card the screen shows and its texts as drawn — {"card", "name",
// "question"} (null when the active scene has no card text).
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "view/card/card_text.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"

namespace KeloApp {

nlohmann::ordered_json ReadCardReport(Kelo::Platform::Engine& engine) {
  auto* scene = engine.scenes().active();
  if (!scene) return nullptr;
  auto* text = scene->FindObjectOfType<ZeltViewGraphics::CardText>(true);
  if (!text) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const auto& model = ZeltViewModel::ViewModel::instance().cardModel();
  out["card"] = model ? model->name : std::string();
  out["name"] = text->characterName ? text->characterName->text() : std::string();
  out["question"] = text->question ? text->question->text() : std::string();
  return out;
}

}  // namespace KeloApp
