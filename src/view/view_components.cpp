#include "view/view_components.h"

#include "platform/component_registry.h"
#include "view/board/register_board.h"
#include "view/card/register_card.h"
#include "view/city/register_city.h"
#include "view/death/register_death.h"
#include "view/flow/register_flow.h"
#include "view/menu/register_menu.h"
#include "view/progress/register_progress.h"

namespace ZeltViewGraphics {

void RegisterViewComponents(Kelo::Platform::ComponentRegistry& registry) {
  RegisterFlowComponents(registry);
  RegisterDeathComponents(registry);
  RegisterBoardComponents(registry);
  RegisterCityComponents(registry);
  RegisterMenuComponents(registry);
  RegisterProgressComponents(registry);
  RegisterCardComponents(registry);
}

}  // namespace ZeltViewGraphics
