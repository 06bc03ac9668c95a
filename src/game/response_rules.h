// BlockResponseRule: keeps responses of a card out of the player's reach while its
// conditions hold.
//
// It is a card's rule (a Deck or Pickup rule, say): its CardID names the card, whose
// state under "Cards" holds the blocked responses that the presentation disables. Each
// time it runs it follows its conditions: passing, it adds each of Responses to the
// card's BlockedResponses; failing, it removes each again. So a block lasts exactly as
// long as the conditions keep passing at the rule's runs. An absent Responses list acts
// on nothing; a rule without a CardID, or a card state that cannot exist, is a
// RuleError naming the rule.
//
// One thread at a time, like the whole engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

class CardState;

class BlockResponseRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Responses;

 protected:
  void RuleLogic() override;
  void OnFailedCondition() override;

 private:
  std::shared_ptr<CardState> OwnCard() const;
};

}  // namespace ZeltCardKeloGame
