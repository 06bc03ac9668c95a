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

// The rule runs for every card every round: the table comes from the root's cache and the
// card from the rule's own, with no map lookup and no reference count of their own.
const std::shared_ptr<CardTableState>& PutInDeckRule::Table() const {
  const auto& table = Root()->CardTable();
  if (!table) ThrowMissing("state", "CardTable");
  return table;
}

bool PutInDeckRule::RuleCondition() {
  const CardTableState& table = *Table();
  return !table.IsFrozenDeckCard(CardID()) && table.TableCard != CardID();
}

void PutInDeckRule::RuleLogic() {
  const auto& pool = GetCardPool();
  if (!pool || pool->Stamp() != cardStamp_) {
    card_ = Require(pool ? ZeltUtility::FastPointerCast<KeloGameCard>(pool->GetCard(CardID())) : nullptr, "card",
                    CardID());
    cardStamp_ = pool->Stamp();
  }
  Table()->AddCardToDeck(CardID(), WrappingSum(card_->BaseWeight, AlterWeigth));
}

void PutInDeckRule::OnFailedCondition() { Table()->RemoveCardFromDeck(CardID()); }

bool FreezeTableCardRule::RuleCondition() { return DealTypeFilterPasses(*this, DealTypes); }

void FreezeTableCardRule::RuleLogic() {
  auto card = TableCardOf(*this);
  if (card && card->IsFreezable) GameState()->CardTable()->FreezeDeckCard(card->ID());
}

}  // namespace ZeltCardKeloGame
