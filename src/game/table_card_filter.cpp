/*
 * Lets a rule ask about the card on the table, reading CardTable from the tree the rule runs on.
 */
#include "game/table_card_filter.h"

#include <algorithm>

#include "game/card_table_state.h"

namespace ZeltCardKeloGame {

bool DealTypeFilterPasses(const KeloGameRule& Rule, const std::optional<std::vector<std::string>>& DealTypes) {
  // Decided before the table is required, so a rule without a filter also works on a tree that has
  // no CardTable.
  if (!DealTypes) return true;
  auto table = Rule.Require(Rule.GameState()->CardTable(), "state", "CardTable");
  return std::find(DealTypes->begin(), DealTypes->end(), table->LastDealType) != DealTypes->end();
}

std::shared_ptr<KeloGameCard> TableCardOf(const KeloGameRule& Rule) {
  auto table = Rule.Require(Rule.GameState()->CardTable(), "state", "CardTable");
  auto pool = Rule.GetCardPool();
  if (table->TableCard.empty() || !pool) return nullptr;
  return std::dynamic_pointer_cast<KeloGameCard>(pool->GetCard(table->TableCard));
}

}  // namespace ZeltCardKeloGame
