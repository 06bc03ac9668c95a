/*
 * Registers the rule that starts the match's logs and runs it as two calls in a fixed order, as
 * the pages must exist before the round page can move on.
 */
#include "game/init_logs_rule.h"

#include "game/log_state.h"

namespace ZeltCardKeloGame {

const ZeltUtility::ClassInfo& InitLogsRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<InitLogsRule>("ZeltCardKeloGame.InitLogsRule", ZeltUtility::ClassKind::Rule,
                                              &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

void InitLogsRule::RuleLogic() {
  auto log = GameState()->Logs();
  if (!log) return;
  log->UpdateStats();
  log->InitPage(LogState::kNextRound);
}

}  // namespace ZeltCardKeloGame
