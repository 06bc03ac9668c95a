#include "view/city/register_city.h"

#include "platform/component_registry.h"
#include "view/city/city_animation_manager.h"

namespace ZeltViewGraphics {

void RegisterCityComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<CityAnimationManager>("CityAnimationManager");
}

}  // namespace ZeltViewGraphics
