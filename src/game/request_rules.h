// Requests: a string left in one of the three slots under "GameRequests" for a later
// rule to act on. A new request replaces an older one of the same kind; an absent value
// leaves the slot empty, which withdraws a pending request.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// Asks for RequestedCard as the next table card (DealRequestedCardRule serves it).
class RequestCardRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::string> RequestedCard;

 protected:
  void RuleLogic() override;
};

// As RequestCardRule, when an indicator of Indicators compares with a value of Values as
// the entry of Comparisons at the value's position says (-1 less, 0 equal, 1 greater).
// Every value is tried against every indicator; they are not paired. On the first
// execution Values is cut to the length of Comparisons. An absent list never passes; an
// indicator that cannot be found is a RuleError.
class RequestCardIfIndicatorRule : public RequestCardRule {
  KELO_REFLECTABLE()

 public:
  using RequestCardRule::RequestCardRule;

  std::optional<std::vector<std::string>> Indicators;
  std::optional<std::vector<int>> Values;
  std::optional<std::vector<int>> Comparisons;

 protected:
  bool RuleCondition() override;
  void OnFirstExecution() override;
};

// Asks for a gameover with Reason (HandleGameoverRule serves it).
class RequestGameoverRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::string> Reason;

 protected:
  void RuleLogic() override;
};

// Asks for a reboot with Reason, a ":"-separated path under which HandleRebootRule files
// the reboot in the "Reboot" log.
class RequestRebootRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::string> Reason;

 protected:
  void RuleLogic() override;
};

}  // namespace ZeltCardKeloGame
