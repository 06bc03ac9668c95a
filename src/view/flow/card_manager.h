// CardManager: the card loop. A confirmed answer is played through the core keeper, the next
// card is loaded, and the bus's NewCardDraw makes every view refresh from the new state; a
// reboot or game-over card leads to the death screen instead, and a dice card starts the die.
//
//   OnCardAnswerConfirm(id)  logs "Card ID: <card> -  Answer:<id>"; "-1" stops there (nothing
//                            is played or drawn); otherwise SetResponse (the round and its save)
//                            and then TakeActionOnNewCardDraw, as one sequence of this component
//   TakeActionOnNewCardDraw  NewCardDrawPreCardInfoLoad; then for an ordinary card LoadInfo,
//                            NewCardDraw and the dice check; for a reboot or game-over card
//                            NewCardDraw first (the views refresh while the view model still
//                            holds the previous card) and then LoadDeathScreen
//   LoadDeathScreen(reboot)  the full-screen crossfade ("FULL_ANIM"), 375 ms, the death theme
//                            ("reboot" or "gameover"), 375 ms, LoadInfo, and the change to the
//                            death screen
//   AvoidStartingGameWithRebootCard  a game never opens on a reboot or game-over card: such a
//                            table card is answered "0" once
// Initialize (called once the core keeper is connected) subscribes to the bus's
// onCardAnswerConfirm and runs AvoidStartingGameWithRebootCard. An error inside a step list
// ends it and is logged with the list's name; the scene stays as it was.
//
// Scene settings: "cardInfoLoader" and "diceRollController" (objects holding them, see
// card_loop_ports.h), "cardScreen" (CardScreen), "corssfadeAnimator" (Animator).
// Thread: main only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/signal.h"
#include "runtime/task.h"
#include "view/flow/card_loop_ports.h"

namespace Kelo::Platform {
class Animator;
}

namespace ZeltViewGraphics {

class CardScreen;

class CardManager : public Kelo::Platform::Component {
 public:
  static constexpr double kCrossFadeStepMs = 375;

  PortRef<ICardInfoLoader> cardInfoLoader;
  PortRef<IDiceRoll> diceRollController;
  Kelo::Platform::Ref<CardScreen> cardScreen;
  Kelo::Platform::Ref<Kelo::Platform::Animator> corssfadeAnimator;

  // Raised when the death screen is about to be shown, with the table card and whether it is
  // a reboot card (for the scripted player's report).
  Kelo::Platform::Signal<const std::string&, bool> onDeathScreen;

  void Initialize();
  void OnCardAnswerConfirm(const std::string& answerId);
  ZeltUtility::Task<void> TakeActionOnNewCardDraw();
  ZeltUtility::Task<void> LoadDeathScreen(bool isReboot);
  ZeltUtility::Task<void> AvoidStartingGameWithRebootCard();
  void TakeActionOnDiceCard();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ZeltUtility::Task<void> PlayResponse(std::string answerId);
  ZeltUtility::Task<void> LoadCardInfo();

  bool subscribed_ = false;
};

}  // namespace ZeltViewGraphics
