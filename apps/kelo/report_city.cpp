// The report's "city" section: the law screen and the button bar as the player sees them at the
// end of the run — the law level, title and description of the city view (shown or not), the
// skylights' intensities, the year on the bar, the last tapped tab and whether the play button
// has landed.
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/light2d.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "view/city/city_animation_manager.h"
#include "view/menu/background_layer_action_handler.h"

namespace KeloApp {

nlohmann::ordered_json ReadCitySection(Kelo::Platform::Engine& engine) {
  auto* scene = engine.scenes().active();
  if (!scene) return nullptr;
  auto* city = scene->FindObjectOfType<ZeltViewGraphics::CityAnimationManager>(true);
  auto* bar = scene->FindObjectOfType<ZeltViewGraphics::BackgroundLayerActionHandler>(true);
  if (!city && !bar) return nullptr;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (city) {
    out["shown"] = city->gameObject().activeInHierarchy();
    out["law_level"] = city->currentLawLevel;
    out["title"] = city->title ? city->title->text() : "";
    out["description"] = city->description ? city->description->text() : "";
    nlohmann::ordered_json lights = nlohmann::ordered_json::array();
    for (const auto& light : city->citySkylights)
      lights.push_back(light ? light->intensity() : 0.0f);
    out["skylights"] = lights;
    out["animation_played"] = city->newCityLawAnimationLoaded;
  }
  if (bar) {
    out["year"] = bar->year ? bar->year->text() : "";
    out["last_tab"] = bar->lastTappedBtnName ? nlohmann::ordered_json(*bar->lastTappedBtnName)
                                              : nlohmann::ordered_json(nullptr);
    out["play_landed"] = bar->playBtnLanded;
  }
  return out;
}

}  // namespace KeloApp
