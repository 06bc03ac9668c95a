#include "game/request_rules.h"

#include <algorithm>

#include "game/comparisons.h"
#include "game/indicator_state.h"
#include "game/paired_lists.h"
#include "game/request_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& RequestCardRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<RequestCardRule>("ZeltCardKeloGame.RequestCardRule", ClassKind::Rule,
                                                              &KeloGameRule::StaticClassInfo())
                                    .Field("RequestedCard", &RequestCardRule::RequestedCard)
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& RequestCardIfIndicatorRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<RequestCardIfIndicatorRule>("ZeltCardKeloGame.RequestCardIfIndicatorRule", ClassKind::Rule,
                                               &RequestCardRule::StaticClassInfo())
          .Field("Indicators", &RequestCardIfIndicatorRule::Indicators)
          .Field("Values", &RequestCardIfIndicatorRule::Values)
          .Field("Comparisons", &RequestCardIfIndicatorRule::Comparisons)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& RequestGameoverRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<RequestGameoverRule>("ZeltCardKeloGame.RequestGameoverRule",
                                                                  ClassKind::Rule, &KeloGameRule::StaticClassInfo())
                                    .Field("Reason", &RequestGameoverRule::Reason)
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& RequestRebootRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<RequestRebootRule>("ZeltCardKeloGame.RequestRebootRule", ClassKind::Rule,
                                                                &KeloGameRule::StaticClassInfo())
                                    .Field("Reason", &RequestRebootRule::Reason)
                                    .RuleFactory()
                                    .Build();
  return info;
}

void RequestCardRule::RuleLogic() {
  Require(GameState()->TableCardRequest(), "request", "TableCard")->RequestData = RequestedCard.value_or("");
}

void RequestCardIfIndicatorRule::OnFirstExecution() { TrimPaired(Values, Comparisons); }

bool RequestCardIfIndicatorRule::RuleCondition() {
  if (!Indicators || !Values || !Comparisons) return false;
  const size_t pairs = PairedCount(Values, Comparisons);
  for (const std::string& id : *Indicators) {
    const int rate = Require(GameState()->Indicator(id), "indicator", id)->Rate;
    for (size_t i = 0; i < pairs; ++i)
      if (ComparisonPasses(rate, (*Values)[i], (*Comparisons)[i])) return true;
  }
  return false;
}

void RequestGameoverRule::RuleLogic() {
  Require(GameState()->GameoverRequest(), "request", "Gameover")->RequestData = Reason.value_or("");
}

void RequestRebootRule::RuleLogic() {
  Require(GameState()->RebootRequest(), "request", "Reboot")->RequestData = Reason.value_or("");
}

}  // namespace ZeltCardKeloGame
