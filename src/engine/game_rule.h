// Rules and their conditions: all game logic is expressed as rules filed on the pages
// of a RuleRegistry (rule_registry.h).
//
// A rule has an action (RuleLogic), a built-in precondition (RuleCondition), attached
// conditions combined by AND or OR, and flags that steer its page (BreakSignal,
// AskForGameover). It runs in normal mode on the real state tree, or in prediction
// mode on the context's throw-away copy; OnPredictionExecution then copies what it
// computed into the real state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_context.h"
#include "engine/game_state.h"
#include "reflect/reflect.h"

namespace ZeltCardGameEngine {

class GameRule;
class RuleCondition;
using GameRulePtr = std::shared_ptr<GameRule>;
using RuleConditionPtr = std::shared_ptr<RuleCondition>;

class GameRule : public ZeltUtility::Reflectable, public std::enable_shared_from_this<GameRule> {
  KELO_REFLECTABLE()

 public:
  GameRule(std::string CardID, std::string ResponseID);
  ~GameRule() override = default;
  GameRule(const GameRule&) = delete;
  GameRule& operator=(const GameRule&) = delete;

  // 1: stop the page after this rule fired; 0: stop it when the conditions fail;
  // any other value: never stop it.
  int BreakSignal = -1;
  // true: attached conditions combined by AND; false: by OR (no conditions: never fires).
  bool RequireAllConditions = true;
  // The rule's result for its page (the ID of the card to deal, say); cleared at the
  // start of every execution, written by subclasses.
  std::string ExecResult;
  // Set by a rule that ends the match; only Restart clears it.
  bool AskForGameover = false;

  const std::string& CardID() const { return cardId_; }
  const std::string& ResponseID() const { return responseId_; }
  bool IsFirstExecution() const { return isFirstExecution_; }
  bool IsPredictionExecution() const { return isPredictionExecution_; }
  const std::vector<RuleConditionPtr>& RuleConditions() const { return conditions_; }
  // The page the registry filed the rule on ("Init", "Response", ...); empty before.
  const std::string& PageName() const { return pageName_; }
  void SetPageName(std::string Name) { pageName_ = std::move(Name); }

  // The context given by the registry when the rule was added (nullptr before).
  const std::shared_ptr<GameContext>& GetGameContext() const { return context_; }
  void SetGameContext(std::shared_ptr<GameContext> context) { context_ = std::move(context); }
  // The prediction tree while executing in prediction mode, otherwise the real tree.
  // References to the context's own pointers (to an empty one without a context): valid
  // as long as the context, and following any change of its trees.
  const GameStatePtr& GetGameState() const {
    if (!context_) return NoState();
    return isPredictionExecution_ ? context_->GetPredictionState() : context_->GetRealState();
  }
  const GameStatePtr& GetRealState() const { return context_ ? context_->GetRealState() : NoState(); }
  const GameStatePtr& GetPredictionState() const { return context_ ? context_->GetPredictionState() : NoState(); }
  const std::shared_ptr<ZeltCardGameEngine::CardPool>& GetCardPool() const {
    return context_ ? context_->GetCardPool() : NoPool();
  }

  // Attaches the condition (its Rule becomes this rule) after the others.
  void AddCondition(RuleConditionPtr Condition);

  // Runs the rule once: OnFirstExecution on the first run; fires when RuleCondition()
  // and then the attached conditions pass (RuleLogic, then OnPredictionExecution in
  // prediction mode), otherwise OnFailedCondition. Returns whether the page must stop.
  // Exceptions from the hooks propagate; the flags are still updated.
  bool Execute(bool PredictionMode);
  // Back to the state of a new match: no result, no gameover request, first execution.
  void Restart();

 protected:
  virtual void RuleLogic() = 0;
  virtual bool RuleCondition() { return true; }
  virtual void OnFailedCondition() {}
  virtual void OnFirstExecution() {}
  virtual void OnPredictionExecution() {}

 private:
  static const GameStatePtr& NoState();
  static const std::shared_ptr<ZeltCardGameEngine::CardPool>& NoPool();
  bool ExtraConditions();

  std::shared_ptr<GameContext> context_;
  std::string cardId_;
  std::string responseId_;
  std::string pageName_;
  bool isFirstExecution_ = true;
  bool isPredictionExecution_ = false;
  std::vector<RuleConditionPtr> conditions_;
};

class RuleCondition : public ZeltUtility::Reflectable {
  KELO_REFLECTABLE()

 public:
  RuleCondition() = default;
  ~RuleCondition() override = default;
  RuleCondition(const RuleCondition&) = delete;
  RuleCondition& operator=(const RuleCondition&) = delete;

  bool Negated = false;  // inverts Condition()

  GameRulePtr GetRule() const { return rule_.lock(); }
  void SetRule(const GameRulePtr& rule) { rule_ = rule; }

  // OnFirstExecution first when the rule is on its first execution; then Condition()
  // exclusive-or Negated.
  bool Evaluate();

 protected:
  // The state the rule runs on: the prediction tree during a prediction.
  GameStatePtr GetGameState() const;
  virtual void OnFirstExecution() {}
  virtual bool Condition() = 0;

 private:
  std::weak_ptr<GameRule> rule_;
};

}  // namespace ZeltCardGameEngine
