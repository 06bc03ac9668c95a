// The end of a match (gameover) and the reboot within a match, each served from its
// request slot under "GameRequests".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// Passes while the gameover request is pending. Counts the match in the past history
// (TotalMatches + 1, TotalDays + the match's Days), restores the whole root to its
// configured defaults with "PastHistory" kept out of the restore (so it and everything
// under it survive untouched, and the request is emptied), then asks for a gameover:
// the page stops and the dealer starts a new match. A root without "PastHistory"
// counts nothing; "History" is required. Should the restore throw, "PastHistory" is
// attached again before the exception leaves the rule.
class HandleGameoverRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

// Passes while the reboot request is pending. In this order: every effect that is on is
// disabled (so a freeze ends with it), each indicator of ResetIndicators restores its
// defaults (and logs the new rate), "Effects" restores its defaults, a running quiz ends, the root log starts a new reboot page, the reboot is
// filed as one entry (no name, value 0) in the log reached from "Log.Reboot" by the
// ":"-separated parts of the request, passed on to that log's past-history twin, and the
// request is emptied. The match goes on. Every state named here must exist (RuleError).
class HandleRebootRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> ResetIndicators;

 protected:
  bool RuleCondition() override;
  void RuleLogic() override;
};

// The parts of a ":"-separated reboot reason, empty parts kept ("a::b" has three).
std::vector<std::optional<std::string>> SplitReason(const std::string& Reason);

}  // namespace ZeltCardKeloGame
