// Marking what the player has seen and answered, creating the states the cards refer
// to, and the rule that does nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// A Response-page rule: adds its ResponseID to the GivenResponses of its card's state
// ("Cards.<CardID>", which must exist).
class MarkGivenResponseRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// A card's rule: marks its card's state ("Cards.<CardID>", which must exist) as seen.
class MarkSeenCardRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// When the deal-type filter passes and the table card is a card of the pool that names a
// character, that character's state (which must exist) records its current style as
// seen, logging the first sighting in the match.
class MarkSeenCharacterRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> DealTypes;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

// Visits every game card of the pool in pool order, creating the states it refers to:
// its character's, a mission card's missions, the collections of quiz and reboot cards.
// A missing template for one of them is the card's ZeltUtility::ConfigError.
class InitCardBasedStateRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// Does nothing and always passes: for where only its conditions and BreakSignal count,
// such as stopping a page.
class DoNothingRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override {}
};

}  // namespace ZeltCardKeloGame
