// The deck and the frozen cards. Every round the Deck page runs each card's deck rules
// before the Deal page, so a card is in the deck exactly when its PutInDeckRule passed
// this round; the card just answered and the recently shown (frozen) cards stay out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

class CardTableState;
class KeloGameCard;

// A Deck-page rule of one card (CardID, which must name a game card of the pool). Own
// condition: the card is neither frozen nor on the table. When it fires, the card
// enters the deck (or has its weight replaced) with its BaseWeight + AlterWeigth
// (32-bit wrap-around); when it or its configured conditions fail, the card leaves the
// deck. Requires "CardTable".
class PutInDeckRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  int AlterWeigth = 0;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
  void OnFailedCondition() override;

 private:
  // The tree's table; RuleError when the tree has none.
  const std::shared_ptr<CardTableState>& Table() const;

  // The rule's card as last found in the pool, with the pool's stamp at that moment: the
  // same card for as long as the stamp holds (see CardPool::Stamp). Not persisted.
  uint64_t cardStamp_ = 0;
  std::shared_ptr<KeloGameCard> card_;
};

// Freezes the table card when the deal-type filter passes and the card is freezable:
// it goes to the front of the table's FrozenDeckCards, which keeps at most
// MaxFrozenDeckCards entries. No table card, or one outside the pool: nothing.
class FreezeTableCardRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> DealTypes;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

}  // namespace ZeltCardKeloGame
