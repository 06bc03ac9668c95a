// The calendar of the match ("History"): days drawn per round, rounds, acts, and the
// card requested once the calendar reaches a given year. Each requires "History".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// Adds a number of days drawn uniformly between two bounds, both included, from the
// rules' shared generator, when the deal-type filter passes and the table card is a
// card of the pool (otherwise nothing). With PrioritizeTableCard, a bound the card sets
// (its MaxDays, its MinDays) replaces the rule's; each bound is chosen by itself. A
// lower bound above the upper one adds the lower bound and draws nothing. Adding days,
// zero included, refreshes the statistics of every log.
class IncreaseDaysRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> DealTypes;
  int MaxDays = 0;
  int MinDays = 0;
  bool PrioritizeTableCard = false;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

// One more round; the logs move the round in progress to the previous-round page.
class IncreaseRoundRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// The next act; the logs open its page and seal the previous act's.
class MoveToNextActRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// Once the calendar's year reaches Year, the table-card request becomes RequestCard
// (empty when absent). The condition stays true, so the request is made again at every
// run from then on.
class HandleMaxYearRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  int Year = 0;
  std::optional<std::string> RequestCard;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

// A uniform integer in [Lower, Upper], both included, from Rand; Lower when Upper is
// below it. Valid over the whole int range.
int DrawInclusive(ZeltCardGameEngine::Random& Rand, int Lower, int Upper);

}  // namespace ZeltCardKeloGame
