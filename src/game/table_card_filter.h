// What several flow rules ask of the card on the table: whether the rule that dealt it
// is one of a list of deal types, and the card's catalogue entry.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/kelo_cards.h"
#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// The deal-type filter: passes when DealTypes is absent, or when one of its entries
// equals the table's LastDealType exactly (case-sensitive). An empty list never passes.
// A list given on a tree without "CardTable" is a RuleError of the rule.
bool DealTypeFilterPasses(const KeloGameRule& Rule, const std::optional<std::vector<std::string>>& DealTypes);

// The table card of the tree the rule executes on, as a game card of the pool; nullptr
// when no card is on the table, or the pool has no game card of that ID. Throws
// RuleError when the tree has no "CardTable".
std::shared_ptr<KeloGameCard> TableCardOf(const KeloGameRule& Rule);

}  // namespace ZeltCardKeloGame
