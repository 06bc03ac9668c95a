#include "view/city/register_city.h"

#include "platform/component_registry.h"
#include "view/city/city_animation_manager.h"
#include "view/city/law_screen.h"
#include "view/city/year_counter.h"

namespace ZeltViewGraphics {

void RegisterCityComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<CityAnimationManager>("CityAnimationManager")
      .Operation("Initialize", &CityAnimationManager::Initialize);
  registry.Register<LawScreen>("LawScreen")
      .Operation("ActivateNextScreen", &LawScreen::ActivateNextScreen)
      .Operation("ActivateCardScreen", &LawScreen::ActivateCardScreen);
  registry.Register<YearCounter>("YearCounter").Operation("StartCounting", &YearCounter::StartCounting);
}

}  // namespace ZeltViewGraphics
