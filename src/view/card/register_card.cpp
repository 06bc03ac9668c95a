#include "view/card/register_card.h"

#include "platform/component_registry.h"
#include "view/card/beacon_controller.h"
#include "view/card/black_hole.h"
#include "view/card/card_change_transition.h"
#include "view/card/card_demo_director.h"
#include "view/card/card_distorsion.h"
#include "view/card/card_drag_controller.h"
#include "view/card/card_info_loader.h"
#include "view/card/card_keyboard.h"
#include "view/card/card_text.h"
#include "view/card/dice_roll_controller.h"

namespace ZeltViewGraphics {

void RegisterCardComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<CardDragController>("CardDragController")
      .Operation("EnableCardDrag", &CardDragController::EnableCardDrag)
      .Operation("DisableCardDrag", &CardDragController::DisableCardDrag)
      .Operation("ReadyForTouch", &CardDragController::ReadyForTouch)
      .Operation("LaunchCardInPlaceTransition", &CardDragController::LaunchCardInPlaceTransition);
  // No operations: its Activate must not answer the animation events meant for a black hole on
  // the same object.
  registry.Register<BeaconController>("BeaconController");
  registry.Register<BlackHole>("BlackHole")
      .Operation("Activate", &BlackHole::Activate)
      .Operation("Dectivate", &BlackHole::Dectivate);
  registry.Register<CardDistorsion>("CardDistorsion");
  registry.Register<CardKeyboard>("CardKeyboard");
  registry.Register<CardChangeTransition>("CardChangeTransition")
      .Operation("Activate", &CardChangeTransition::Activate)
      .Operation("Deactivate", &CardChangeTransition::Deactivate)
      .Operation("QuickActivate", &CardChangeTransition::QuickActivate)
      .Operation("EnableMenuButtons", &CardChangeTransition::EnableMenuButtons);
  registry.Register<CardInfoLoader>("CardInfoLoader")
      .OperationWith("LoadInfo", [](CardInfoLoader& loader, const nlohmann::json&) {
        loader.StartSequence(loader.LoadInfo(), "load card");
      });
  registry.Register<CardText>("CardText")
      .Operation("EnableTextFields", &CardText::EnableTextFields)
      .Operation("DisableTextFields", &CardText::DisableTextFields);
  registry.Register<CardDemoDirector>("CardDemoDirector");
  registry.Register<DiceRollController>("DiceRollController")
      .Operation("StartDice", &DiceRollController::StartDice)
      .Operation("RollDice", &DiceRollController::RollDice)
      .Operation("ShowRandomNumber", &DiceRollController::ShowRandomNumber)
      .Operation("HideCard", &DiceRollController::HideCard)
      .Operation("HideDice", &DiceRollController::HideDice)
      .Operation("ToggleDice", &DiceRollController::ToggleDice);
}

}  // namespace ZeltViewGraphics
