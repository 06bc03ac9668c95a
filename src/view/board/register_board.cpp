#include "view/board/register_board.h"

#include "platform/component_registry.h"
#include "view/board/balance_animation_manager.h"
#include "view/board/indicator_switch_board.h"
#include "view/board/law_btn_balance_animation_manager.h"
#include "view/board/tooltip_handler.h"

namespace ZeltViewGraphics {

void RegisterBoardComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<IndicatorSwitchBoard>("IndicatorSwitchBoard")
      .Operation("Initialize", &IndicatorSwitchBoard::Initialize)
      .Operation("ResetIndicatorSwitchBoard", &IndicatorSwitchBoard::ResetIndicatorSwitchBoard)
      .Operation("ToggleOracleIcon", &IndicatorSwitchBoard::ToggleOracleIcon);
  registry.Register<TooltipHandler>("TooltipHandler")
      .Operation("EnableMainIndicatorTooltips", &TooltipHandler::EnableMainIndicatorTooltips);
  registry.Register<BalanceAnimationManager>("BalanceAnimationManager");
  registry.Register<LawBtnBalanceAnimationManager>("LawBtnBalanceAnimationManager")
      .Operation("ToggleBtnStaus", &LawBtnBalanceAnimationManager::ToggleBtnStaus)
      .Operation("DeactivateNotification", &LawBtnBalanceAnimationManager::DeactivateNotification);
}

}  // namespace ZeltViewGraphics
