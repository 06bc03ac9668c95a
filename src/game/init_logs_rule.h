// Starts the logs at the beginning of a match: every leaf log that was never started gets
// its pages, then the round pages move on (the fresh "NextRound" becomes "Round").
#pragma once

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

class InitLogsRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  // UpdateStats, then InitPage(NextRound), on the root log; nothing without one.
  void RuleLogic() override;
};

}  // namespace ZeltCardKeloGame
