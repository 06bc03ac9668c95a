#include "view/board/register_board.h"

#include "platform/component_registry.h"
#include "view/board/indicator_switch_board.h"
#include "view/board/law_btn_balance_animation_manager.h"
#include "view/board/tooltip_handler.h"

namespace ZeltViewGraphics {

void RegisterBoardComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<IndicatorSwitchBoard>("IndicatorSwitchBoard");
  registry.Register<TooltipHandler>("TooltipHandler");
  registry.Register<LawBtnBalanceAnimationManager>("LawBtnBalanceAnimationManager");
}

}  // namespace ZeltViewGraphics
