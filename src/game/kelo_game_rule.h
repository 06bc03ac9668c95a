// The bases of the game's rules and conditions: typed access to the tree a rule runs
// on, and the random generator shared by every rule.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/game_rule.h"
#include "engine/random.h"
#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class KeloCardPool;

class KeloGameRule : public ZeltCardGameEngine::GameRule {
  KELO_REFLECTABLE()

 public:
  KeloGameRule(std::string CardID, std::string ResponseID) : GameRule(std::move(CardID), std::move(ResponseID)) {}

  // One generator for every rule, drawn in run order, prediction runs included.
  static ZeltCardGameEngine::Random& Rand();

  // The root this execution works on: the prediction copy in a prediction, otherwise
  // the real tree. Throws StateClassError when the root is not a KeloRootState.
  std::shared_ptr<KeloRootState> GameState() const { return StateAs<KeloRootState>(GetGameState()); }
  std::shared_ptr<KeloRootState> RealState() const { return StateAs<KeloRootState>(GetRealState()); }
  std::shared_ptr<KeloRootState> PredictionState() const { return StateAs<KeloRootState>(GetPredictionState()); }
  // GameState() without a reference of its own, for rules that run for every card every
  // round: valid while the context keeps the tree, which is the whole execution.
  KeloRootState* Root() const { return StatePtrAs<KeloRootState>(GetGameState()); }
  // The pool as a KeloCardPool; nullptr when the pool is of another class.
  std::shared_ptr<KeloCardPool> CardPool() const;

  // The state a rule's configuration names, which must exist: a missing one is a
  // RuleError naming the rule's class, page, card and response and what is missing,
  // e.g. Require(GameState()->Indicator(id), "indicator", id).
  template <class T>
  std::shared_ptr<T> Require(std::shared_ptr<T> State, const char* What, std::string_view ID) const {
    if (!State) ThrowMissing(What, std::string(ID));
    return State;
  }
  [[noreturn]] void ThrowMissing(const std::string& What, const std::string& ID) const;
};

// A failure inside a rule that names the rule (see KeloGameRule::Require).
class RuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeloRuleCondition : public ZeltCardGameEngine::RuleCondition {
  KELO_REFLECTABLE()

 public:
  // The root the owning rule executes on (the prediction copy during a prediction).
  std::shared_ptr<KeloRootState> GameState() const { return StateAs<KeloRootState>(GetGameState()); }
};

}  // namespace ZeltCardKeloGame
