// The report's "debug_report": the text of the debug panel while it is open (null while it is
// closed, or when the active scene has no debug panel).
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "view/menu/kelo_debug.h"

namespace KeloApp {

nlohmann::ordered_json ReadDebugReport(Kelo::Platform::Engine& engine) {
  auto* scene = engine.scenes().active();
  if (!scene) return nullptr;
  auto* debug = scene->FindObjectOfType<ZeltViewGraphics::KeloDebug>(true);
  if (!debug || !debug->gameObject().activeInHierarchy()) return nullptr;
  return debug->outputField ? debug->outputField->text() : debug->output();
}

}  // namespace KeloApp
