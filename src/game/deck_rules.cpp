#include "game/deck_rules.h"

#include <cstdint>

#include "engine/card_pool.h"
#include "game/card_table_state.h"
#include "game/kelo_cards.h"
#include "game/table_card_filter.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

namespace {
// Weights add with 32-bit wrap-around, like the deck's running totals.
int WrappingSum(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
}  // namespace

const ClassInfo& PutInDeckRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<PutInDeckRule>("ZeltCardKeloGame.PutInDeckRule", ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("AlterWeigth", &PutInDeckRule::AlterWeigth)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& FreezeTableCardRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<FreezeTableCardRule>("ZeltCardKeloGame.FreezeTableCardRule",
                                                                  ClassKind::Rule, &KeloGameRule::StaticClassInfo())
                                    .Field("DealTypes", &FreezeTableCardRule::DealTypes)
                                    .RuleFactory()
                                    .Build();
  return info;
}

bool PutInDeckRule::RuleCondition() {
  auto table = Require(GameState()->CardTable(), "state", "CardTable");
  return !table->IsFrozenDeckCard(CardID()) && table->TableCard != CardID();
}

void PutInDeckRule::RuleLogic() {
  auto pool = GetCardPool();
  auto card = Require(pool ? std::dynamic_pointer_cast<KeloGameCard>(pool->GetCard(CardID())) : nullptr, "card",
                      CardID());
  Require(GameState()->CardTable(), "state", "CardTable")
      ->AddCardToDeck(CardID(), WrappingSum(card->BaseWeight, AlterWeigth));
}

void PutInDeckRule::OnFailedCondition() {
  Require(GameState()->CardTable(), "state", "CardTable")->RemoveCardFromDeck(CardID());
}

bool FreezeTableCardRule::RuleCondition() { return DealTypeFilterPasses(*this, DealTypes); }

void FreezeTableCardRule::RuleLogic() {
  auto card = TableCardOf(*this);
  if (card && card->IsFreezable) GameState()->CardTable()->FreezeDeckCard(card->ID());
}

}  // namespace ZeltCardKeloGame
