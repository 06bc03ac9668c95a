// The rules that move indicator rates and keep the predictions the player sees before
// answering.
//
// Predictions. The dealer runs every response of the card just dealt on a throw-away
// copy of the tree (a prediction execution). The moving rules then write into the
// indicators of the real tree, under their own ResponseID, what that response would do:
// the rate the copy reached (AlterIndicatorRule, SetIndicatorRule), or an entry without
// a rate where the outcome is random (AlterRandomIndicatorRule,
// RandomlyAlterIndicatorRule). IndicatorState::AddPrediction drops a predicted rate
// equal to the real rate, so a response that leaves an indicator alone shows nothing
// for it. Predictions stay until a ClearPredictionsRule empties them or the indicator
// is reset.
//
// Paired lists. AlterIndicatorRule and SetIndicatorRule pair Indicators with Values by
// position; on the first execution (real or prediction, and again after every restart)
// Indicators is cut to the length of Values when it is longer. An absent list, or an
// absent list it is paired with, makes the rule act on nothing.
//
// Every indicator a rule names must exist under "Indicators" (or be creatable from its
// template): a missing one is a RuleError naming the rule. Random draws come from
// KeloGameRule::Rand(). One thread at a time, like the whole engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

class IndicatorState;

// Moves each indicator by the Values entry at its position through TransformRate (the
// transformer with the indicator's ID adds its share); predicts the rate reached.
class AlterIndicatorRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Indicators;
  std::optional<std::vector<int>> Values;

 protected:
  void RuleLogic() override;
  void OnFirstExecution() override;
  void OnPredictionExecution() override;
};

// Sets each indicator to the Values entry at its position (clamped, no transformer);
// predicts the rate reached.
class SetIndicatorRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Indicators;
  std::optional<std::vector<int>> Values;

 protected:
  void RuleLogic() override;
  void OnFirstExecution() override;
  void OnPredictionExecution() override;
};

// Moves one indicator of the list, picked uniformly, by Value through TransformRate. An
// empty or absent list changes nothing. Predicts an entry without a rate for every
// listed indicator, since any of them may move.
class AlterRandomIndicatorRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Indicators;
  int Value = 0;

 protected:
  void RuleLogic() override;
  void OnPredictionExecution() override;
};

// Moves each indicator, in list order, by its own uniform draw in [MinValue, MaxValue]
// (both included; MinValue, with no draw, when MinValue is above MaxValue, as
// IncreaseDaysRule takes its lower bound) through TransformRate. Predicts an
// entry without a rate for each.
class RandomlyAlterIndicatorRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Indicators;
  int MinValue = 0;
  int MaxValue = 0;

 protected:
  void RuleLogic() override;
  void OnPredictionExecution() override;
};

// Requests a reboot card for the first listed indicator that stands at an end of its
// range and has a reboot card for that end.
//
// On the first execution it files the cards of the reboot collection (the collection
// named by the pool's RebootTag under "CardCollections") by indicator and end:
// OverflowCards for cards with IsOverflow, UnderflowCards for the others. Cards without
// an indicator, and cards about an indicator outside Indicators, are left out; an absent
// collection files nothing. The tables therefore reflect the collection as it stood at
// that execution (the first of each match). A card in the collection that is not a
// RebootCard of the pool is a RuleError.
//
// It fires when some listed indicator is at an end (Rate <= MinRate or Rate >= MaxRate).
// Then, in list order, an indicator at its maximum offers its overflow cards, else one
// at its minimum its underflow cards; the first non-empty offer sets the table-card
// request to one of its cards, picked uniformly. At most one request per run.
class HandleIndicatorsBalanceRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Indicators;

  // Built by the rule itself (never configured): indicator ID -> reboot-card IDs.
  OrderedMap<std::string, std::vector<std::string>> OverflowCards;
  OrderedMap<std::string, std::vector<std::string>> UnderflowCards;

 protected:
  void RuleLogic() override;
  bool RuleCondition() override;
  void OnFirstExecution() override;
};

// Empties the predictions of each listed indicator.
class ClearPredictionsRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Indicators;

 protected:
  void RuleLogic() override;
};

}  // namespace ZeltCardKeloGame
