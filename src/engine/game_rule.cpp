/*
 * Runs a single rule: prepares its flags, asks the built-in precondition and then the attached
 * conditions, and calls either the action or the failure hook. The returned bool tells the caller
 * whether to stop the page. A rule owns its conditions, while each condition holds only a weak
 * pointer back, through which it learns the execution state and the tree to read.
 */
#include "engine/game_rule.h"

#include "engine/card_pool.h"
#include "engine/game_context.h"

namespace ZeltCardGameEngine {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& GameRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<GameRule>("ZeltCardGameEngine.GameRule", ClassKind::Rule)
          .Field("GameContext", &GameRule::context_, Access::Structural)
          .Field("BreakSignal", &GameRule::BreakSignal)
          .Field("RequireAllConditions", &GameRule::RequireAllConditions)
          .Field("ExecResult", &GameRule::ExecResult, Access::ReadOnly)
          .Field("AskForGameover", &GameRule::AskForGameover, Access::ReadOnly)
          .Field("CardID", &GameRule::cardId_, Access::ReadOnly)
          .Field("ResponseID", &GameRule::responseId_, Access::ReadOnly)
          .Field("IsFirstExecution", &GameRule::isFirstExecution_, Access::ReadOnly)
          .Field("IsPredictionExecution", &GameRule::isPredictionExecution_, Access::Internal)
          .Field("RuleConditions", &GameRule::conditions_, Access::Structural)
          .Field("PageName", &GameRule::pageName_, Access::Internal)
          .Build();
  return info;
}

const ClassInfo& RuleCondition::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<RuleCondition>("ZeltCardGameEngine.RuleCondition", ClassKind::Condition)
          .Field("Negated", &RuleCondition::Negated)
          .Field("Rule", &RuleCondition::rule_, Access::Structural)
          .Build();
  return info;
}

GameRule::GameRule(std::string CardID, std::string ResponseID)
    : cardId_(std::move(CardID)), responseId_(std::move(ResponseID)) {}

// The getters return references, so without a context they need an empty pointer that outlives the
// call; a function-local static provides it.
const GameStatePtr& GameRule::NoState() {
  static const GameStatePtr none;
  return none;
}
const std::shared_ptr<CardPool>& GameRule::NoPool() {
  static const std::shared_ptr<CardPool> none;
  return none;
}

// A null condition is ignored. The rule must already be owned by a shared_ptr, because
// shared_from_this() throws otherwise; this rules out calls from a subclass constructor.
void GameRule::AddCondition(RuleConditionPtr Condition) {
  if (!Condition) return;
  Condition->SetRule(shared_from_this());
  conditions_.push_back(std::move(Condition));
}

// Evaluation stops at the condition that decides the result: with AND and the results true, false,
// true, the third is not evaluated in this run, and neither is its OnFirstExecution called. With
// no conditions attached, AND passes.
bool GameRule::ExtraConditions() {
  if (RequireAllConditions) {
    for (auto& c : conditions_)
      if (!c->Evaluate()) return false;
    return true;
  }
  for (auto& c : conditions_)
    if (c->Evaluate()) return true;
  return false;
}

bool GameRule::Execute(bool PredictionMode) {
  ExecResult.clear();
  // Set before any hook runs, so that GetGameState() already gives the prediction tree in
  // OnFirstExecution and in the conditions.
  isPredictionExecution_ = PredictionMode;
  // The flags fall back whatever happens inside, so a failed run is not taken for a
  // prediction or for a first execution again.
  struct Finally {
    GameRule& rule;
    ~Finally() {
      rule.isFirstExecution_ = false;
      rule.isPredictionExecution_ = false;
    }
  } finally{*this};
  if (isFirstExecution_) OnFirstExecution();
  if (RuleCondition() && ExtraConditions()) {
    RuleLogic();
    // The prediction flag is still set here, so GetGameState() is the prediction tree; the hook
    // reaches the real one through GetRealState().
    if (PredictionMode) OnPredictionExecution();
    return BreakSignal == 1;
  }
  OnFailedCondition();
  return BreakSignal == 0;
}

// Conditions, context, page name and BreakSignal are kept, so the rule can run again without being
// filed anew.
void GameRule::Restart() {
  ExecResult.clear();
  AskForGameover = false;
  isFirstExecution_ = true;
}

// When the rule is gone, the first-execution hook is skipped but the condition is still evaluated.
// The comparison acts as exclusive-or: Condition() true with Negated true gives false.
bool RuleCondition::Evaluate() {
  GameRulePtr rule = rule_.lock();
  if (rule && rule->IsFirstExecution()) OnFirstExecution();
  return Condition() != Negated;
}

GameStatePtr RuleCondition::GetGameState() const {
  GameRulePtr rule = rule_.lock();
  return rule ? rule->GetGameState() : nullptr;
}

}  // namespace ZeltCardGameEngine
