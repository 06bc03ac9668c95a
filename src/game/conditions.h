// The conditions a configuration attaches to rules (a rule's "Conditions"; the class
// suffix "Condition" may be left out there).
//
// Each condition reads the tree its rule executes on (KeloRuleCondition::GameState: the
// prediction copy during a prediction) and its result is its test exclusive-or Negated.
//
// Every test is an "any" test over its lists, in list order, stopping at the first
// success; an absent list makes the test fail (so a Negated condition passes). Lists are
// not paired with each other except a reference list with its Comparisons.
//
// The comparison encoding (comparisons.h). HistoryYearCondition,
// IndicatorRateCondition, IndicatorStatCondition and MissionAttemptedCondition compare a
// current value three-way with each reference value i: the position passes when the
// result (-1 less, 0 equal, 1 greater) equals Comparisons entry i; any other entry never
// passes. On the first execution of the owning rule the reference list is cut to the
// length of Comparisons when longer. The tests only ever read positions both lists
// have: a condition that a short-circuit skipped on that first execution is never cut,
// and must still not read past Comparisons.
//
// A state a condition names that cannot exist (no such node and no template to create
// it) is a RuleError naming the condition and its rule. One thread at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// Passes when some listed card's state under "Cards" has been seen.
class CardSeenCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<std::string>> SeenCards;

 protected:
  bool Condition() override;
};

// Passes when some listed character's State equals some listed state (exact text).
// Characters and states are not paired: any listed character in any listed state.
class CharacterStateCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<std::string>> Characters;
  std::optional<std::vector<std::string>> States;

 protected:
  bool Condition() override;
};

// Passes when the history's Act is one of Acts.
class HistoryActCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<int>> Acts;

 protected:
  bool Condition() override;
};

// Passes when the history's Year (start year + Days / 365) compares to some Years
// entry as the Comparisons entry at its position says.
class HistoryYearCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<int>> Years;
  std::optional<std::vector<int>> Comparisons;

 protected:
  void OnFirstExecution() override;
  bool Condition() override;
};

// Passes when some listed indicator's Rate compares to some Rates entry as the
// Comparisons entry at that position says. Every reference is tried on every indicator.
class IndicatorRateCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<std::string>> Indicators;
  std::optional<std::vector<int>> Rates;
  std::optional<std::vector<int>> Comparisons;

 protected:
  void OnFirstExecution() override;
  bool Condition() override;
};

// Passes when, for some listed indicator, the statistic StatProperty of its log
// ("Log.Indicators.<ID>") over the whole log (page "All") compares to some Values entry
// as the Comparisons entry at that position says. StatProperty is one of "LastValue",
// "LastUpdate", "EntryCount", "ChangeCount", "Start", "Duration", "AvgSum", "AvgCount",
// "End", "Average"; any other name (or none) fails the test. A log without statistics
// yet gives 0, and -1 for "Start" and "End".
class IndicatorStatCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<std::string>> Indicators;
  std::optional<std::string> StatProperty;
  std::optional<std::vector<int>> Values;
  std::optional<std::vector<int>> Comparisons;

 protected:
  void OnFirstExecution() override;
  bool Condition() override;
};

// Passes when the past history's TotalMatches is exactly 1: from the first gameover
// until the second.
class IsFirstMatchCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 protected:
  bool Condition() override;
};

// Passes when some listed mission ("Tasks.Missions.<ID>") is accomplished.
class MissionAccomplishedCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<std::string>> Missions;

 protected:
  bool Condition() override;
};

// Passes when some listed mission's Attempts compares to some Attempts entry as the
// Comparisons entry at that position says.
class MissionAttemptedCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<std::string>> Missions;
  std::optional<std::vector<int>> Attempts;
  std::optional<std::vector<int>> Comparisons;

 protected:
  void OnFirstExecution() override;
  bool Condition() override;
};

// Passes when some entry "<card ID>:<response ID>" names a response given on that card
// (its state's GivenResponses). The entry is split at its first ":"; an entry without
// one never passes.
class ResponseGivenCondition : public KeloRuleCondition {
  KELO_REFLECTABLE()

 public:
  std::optional<std::vector<std::string>> GivenResponses;

 protected:
  bool Condition() override;
};

}  // namespace ZeltCardKeloGame
