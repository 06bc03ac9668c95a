#include "game/match_rules.h"

#include "game/effect_states.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/log_state.h"
#include "game/quiz_state.h"
#include "game/request_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& HandleGameoverRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<HandleGameoverRule>("ZeltCardKeloGame.HandleGameoverRule",
                                                                 ClassKind::Rule, &KeloGameRule::StaticClassInfo())
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& HandleRebootRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<HandleRebootRule>("ZeltCardKeloGame.HandleRebootRule", ClassKind::Rule,
                                                               &KeloGameRule::StaticClassInfo())
                                    .Field("ResetIndicators", &HandleRebootRule::ResetIndicators)
                                    .RuleFactory()
                                    .Build();
  return info;
}

std::vector<std::optional<std::string>> SplitReason(const std::string& Reason) {
  std::vector<std::optional<std::string>> parts;
  size_t start = 0;
  for (size_t colon; (colon = Reason.find(':', start)) != std::string::npos; start = colon + 1)
    parts.emplace_back(Reason.substr(start, colon - start));
  parts.emplace_back(Reason.substr(start));
  return parts;
}

bool HandleGameoverRule::RuleCondition() {
  return !Require(GameState()->GameoverRequest(), "request", "Gameover")->RequestData.empty();
}

void HandleGameoverRule::RuleLogic() {
  auto root = GameState();
  auto history = Require(root->History(), "state", "History");
  auto past = root->PastHistory();
  if (past) {
    past->IncreaseTotalMatches();
    past->IncreaseTotalDays(history->Days);
    root->UnSet(past->ID());
  }
  {
    // The past history is the one thing a match must never lose: it goes back under
    // the root even when the restore fails. Removed and set again with nothing inserted
    // in between, it also keeps its place among the root's children.
    struct Reattach {
      KeloRootState& root;
      std::shared_ptr<ZeltCardKeloGame::PastHistoryState> past;
      ~Reattach() {
        if (past) root.Set(past);
      }
    } reattach{*root, past};
    root->RestoreDefault();
  }
  AskForGameover = true;
}

bool HandleRebootRule::RuleCondition() {
  return !Require(GameState()->RebootRequest(), "request", "Reboot")->RequestData.empty();
}

void HandleRebootRule::RuleLogic() {
  auto root = GameState();
  // Restoring "Effects" puts every effect back to its configuration without its disable
  // reaction, so the effects that are on end first: a freeze then ends with its effect even
  // on an indicator that is not reset. Before the indicators are restored, so that their
  // configured values win over what ending an effect undid.
  for (const auto& effect : root->EffectList())
    if (effect->Enabled()) effect->Disable();
  if (ResetIndicators)
    for (const std::string& id : *ResetIndicators) Require(root->Indicator(id), "indicator", id)->RestoreDefault();
  Require(root->Effects(), "state", "Effects")->RestoreDefault();
  Require(root->Quiz(), "quiz state", "Quiz")->Stop();
  Require(root->Logs(), "log", "Log")->InitPage(LogState::kReboot);
  auto request = Require(root->RebootRequest(), "request", "Reboot");
  const std::string reason = request->RequestData;
  auto parts = SplitReason(reason);
  std::string path = "Log.Reboot";
  for (const auto& part : parts) path += "." + *part;
  Require(root->RebootLog(parts), "log", path)->NewEntry(std::nullopt, 0, true);
  request->Reset();
}

}  // namespace ZeltCardKeloGame
