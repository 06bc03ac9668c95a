/*
 * Deals the next card in one of three ways: a configured card, the requested card, or a weighted
 * draw from the deck. The two derived rules only choose: they write their choice into CardToDeal
 * and hand over to DealCardRule::RuleLogic, which does the dealing and sets ExecResult.
 */
#include "game/deal_rules.h"

#include "engine/card_pool.h"
#include "engine/extensions.h"
#include "game/card_table_state.h"
#include "game/request_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& DealCardRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<DealCardRule>("ZeltCardKeloGame.DealCardRule", ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("DealType", &DealCardRule::DealType)
          .Field("CardToDeal", &DealCardRule::CardToDeal)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& DealRequestedCardRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<DealRequestedCardRule>("ZeltCardKeloGame.DealRequestedCardRule",
                                                                    ClassKind::Rule, &DealCardRule::StaticClassInfo())
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& DealWeightedRandomCardRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<DealWeightedRandomCardRule>("ZeltCardKeloGame.DealWeightedRandomCardRule", ClassKind::Rule,
                                               &DealCardRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

void DealCardRule::RuleLogic() {
  auto table = Require(GameState()->CardTable(), "state", "CardTable");
  const std::string card = CardToDeal.value_or("");
  table->DealCard(card, DealType.value_or(""));
  ExecResult = card;
}

bool DealRequestedCardRule::RuleCondition() {
  auto request = Require(GameState()->TableCardRequest(), "request", "TableCard");
  auto pool = GetCardPool();
  // A missing pool fails the condition quietly, while a missing request state throws in Require.
  return !request->RequestData.empty() && pool && pool->GetCard(request->RequestData);
}

void DealRequestedCardRule::RuleLogic() {
  auto request = Require(GameState()->TableCardRequest(), "request", "TableCard");
  CardToDeal = request->RequestData;
  // The ID is copied out first, because Reset empties RequestData.
  request->Reset();
  DealCardRule::RuleLogic();
}

bool DealWeightedRandomCardRule::RuleCondition() {
  return !Require(GameState()->CardTable(), "state", "CardTable")->DeckCards.empty();
}

void DealWeightedRandomCardRule::RuleLogic() {
  auto table = Require(GameState()->CardTable(), "state", "CardTable");
  // A deck holding only weight 0 passes the condition, yet no card is drawn; the base logic then
  // deals the empty string, which clears the table card.
  CardToDeal = Extensions::NextWeightedItem(Rand(), table->DeckCards);
  DealCardRule::RuleLogic();
}

}  // namespace ZeltCardKeloGame
