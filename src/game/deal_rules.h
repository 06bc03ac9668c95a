// The Deal page's rules: they put the next card on the table. The page's result is the
// ExecResult of the last rule that ran, so a dealing rule either stops the page
// (BreakSignal 1) or is the last one to run.
#pragma once

#include <optional>
#include <string>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// Deals CardToDeal: it becomes the table card, DealType the table's LastDealType, and
// the rule's ExecResult the card (empty strings for absent values). Requires
// "CardTable".
class DealCardRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::string> DealType;
  // Configured for this class; the subclasses overwrite it at every run, so between runs
  // it holds the last card they dealt.
  std::optional<std::string> CardToDeal;

 protected:
  void RuleLogic() override;
};

// Deals the card named by the table-card request and consumes the request. Passes only
// while the request names a card of the pool; otherwise the request stays in place.
class DealRequestedCardRule : public DealCardRule {
  KELO_REFLECTABLE()

 public:
  using DealCardRule::DealCardRule;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

// Deals a card drawn from the deck, each with a chance proportional to its weight, from
// the rules' shared generator. Passes while the deck is not empty.
class DealWeightedRandomCardRule : public DealCardRule {
  KELO_REFLECTABLE()

 public:
  using DealCardRule::DealCardRule;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

}  // namespace ZeltCardKeloGame
