/*
 * Tests the state of a game so that rules can decide whether to act. A Condition() that has fields
 * first returns false when one of them is absent; it then takes the tree through RootOf, fetches
 * nodes through RequireState and compares what they hold right now. A lookup that yields nothing
 * ends in an exception instead of a false result, so a misspelt ID is not mistaken for a failed
 * test. The conditions with a Comparisons list share AnyComparisonPasses, and also trim their
 * lists in OnFirstExecution. StaticClassInfo describes each class by name, fields and factory, and
 * RegisterConditions hands those descriptions to the registry.
 */
#include "game/conditions.h"

#include <algorithm>

#include "game/card_states.h"
#include "game/character_state.h"
#include "game/comparisons.h"
#include "game/game_classes.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/log_state.h"
#include "game/paired_lists.h"
#include "game/task_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

namespace {

// Builds the place text from the condition's class and the kind of thing sought, then lets the
// owning rule raise the error so that the message can name the rule too. Being noreturn, it lets
// RequireState carry on after the call as if the pointer were proven non-null.
[[noreturn]] void ThrowConditionMissing(const KeloRuleCondition& Condition, const std::string& What,
                                        const std::string& ID) {
  const std::string place = Condition.GetClassInfo().ShortName() + ": " + What;
  if (auto rule = std::dynamic_pointer_cast<KeloGameRule>(Condition.GetRule()))
    rule->ThrowMissing(place, ID);
  // Reached when the condition has no owner, or an owner that is not a KeloGameRule. The text then
  // has no rule in it, for example: CardSeenCondition: card "a" not found.
  throw RuleError(place + " \"" + ID + "\" not found");
}

// Hands back the same pointer it was given, now known to be non-null, which is why callers
// dereference the result in the same expression. What is a noun for the error text and plays no
// part in the lookup, which the caller has already done.
template <class T>
std::shared_ptr<T> RequireState(const KeloRuleCondition& Condition, std::shared_ptr<T> State,
                                const char* What, const std::string& ID) {
  if (!State) ThrowConditionMissing(Condition, What, ID);
  return State;
}

// The tree the owning rule runs on; a condition evaluated outside a rule is a fault of
// the caller, reported rather than dereferenced.
std::shared_ptr<KeloRootState> RootOf(const KeloRuleCondition& Condition) {
  return RequireState(Condition, Condition.GameState(), "state tree of the rule", "root");
}

// An absent list holds nothing, just like an empty one, so both give false. The && keeps Items
// from being dereferenced when it is absent.
template <class List>
bool Contains(const std::optional<List>& Items, const typename List::value_type& Item) {
  return Items && std::find(Items->begin(), Items->end(), Item) != Items->end();
}

// Whether Current passes at some position shared by References and Comparisons.
bool AnyComparisonPasses(int Current, const std::optional<std::vector<int>>& References,
                         const std::optional<std::vector<int>>& Comparisons) {
  // Both lists are dereferenced below, so this guard must stay even though the callers in this
  // file check their lists first.
  if (!References || !Comparisons) return false;
  // The bound is the number of positions both lists have, so an untrimmed pair is still read
  // within range. With References {30, 70} and Comparisons {1}, only 30 is tried: a Current of 40
  // passes, while 20 fails without 70 being looked at.
  for (size_t i = 0, n = PairedCount(References, Comparisons); i < n; ++i)
    if (ComparisonPasses(Current, (*References)[i], (*Comparisons)[i])) return true;
  return false;
}

}  // namespace

// --- CardSeenCondition ----------------------------------------------------------------

const ClassInfo& CardSeenCondition::StaticClassInfo() {
  // A function-local static is built on the first call and lives until the program ends, so the
  // returned reference can be kept. Building it calls the base class's StaticClassInfo, which
  // means the parent description exists before this one. The other StaticClassInfo functions here
  // work the same way.
  static const ClassInfo info =
      ClassBuilder<CardSeenCondition>("ZeltCardKeloGame.CardSeenCondition", ClassKind::Condition,
                                      &KeloRuleCondition::StaticClassInfo())
          .Field("SeenCards", &CardSeenCondition::SeenCards)
          .DefaultFactory()
          .Build();
  return info;
}

// Cards are looked up one by one as the search goes. Once a seen card is found the rest of the
// list is not looked up, so an ID that does not exist is reported only if the search gets that
// far.
bool CardSeenCondition::Condition() {
  // Tested before RootOf, so an absent list gives false even when there is no tree. A list that is
  // present but empty also gives false, but it does need the tree.
  if (!SeenCards) return false;
  auto root = RootOf(*this);
  return std::any_of(SeenCards->begin(), SeenCards->end(), [&](const std::string& id) {
    return RequireState(*this, root->Card(id), "card", id)->IsSeen;
  });
}

// --- CharacterStateCondition ----------------------------------------------------------

const ClassInfo& CharacterStateCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<CharacterStateCondition>(
                                    "ZeltCardKeloGame.CharacterStateCondition",
                                    ClassKind::Condition, &KeloRuleCondition::StaticClassInfo())
                                    .Field("Characters", &CharacterStateCondition::Characters)
                                    .Field("States", &CharacterStateCondition::States)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

// For each character in turn, its one current State is searched for in the whole States list.
bool CharacterStateCondition::Condition() {
  if (!Characters || !States) return false;
  auto root = RootOf(*this);
  return std::any_of(Characters->begin(), Characters->end(), [&](const std::string& id) {
    // The character is fetched before Contains runs, so an unknown character raises the error even
    // when States is empty.
    return Contains(States, RequireState(*this, root->Character(id), "character", id)->State);
  });
}

// --- HistoryActCondition --------------------------------------------------------------

const ClassInfo& HistoryActCondition::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<HistoryActCondition>("ZeltCardKeloGame.HistoryActCondition",
                                        ClassKind::Condition, &KeloRuleCondition::StaticClassInfo())
          .Field("Acts", &HistoryActCondition::Acts)
          .DefaultFactory()
          .Build();
  return info;
}

// There is one history per tree, so this is a plain membership test on a single value with no
// search over nodes. The tree is required first and the history second, and each has its own error
// text.
bool HistoryActCondition::Condition() {
  if (!Acts) return false;
  return Contains(Acts, RequireState(*this, RootOf(*this)->History(), "history", "History")->Act);
}

// --- HistoryYearCondition -------------------------------------------------------------

const ClassInfo& HistoryYearCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<HistoryYearCondition>(
                                    "ZeltCardKeloGame.HistoryYearCondition", ClassKind::Condition,
                                    &KeloRuleCondition::StaticClassInfo())
                                    .Field("Years", &HistoryYearCondition::Years)
                                    .Field("Comparisons", &HistoryYearCondition::Comparisons)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

// Changes the condition's own Years list for good: Years {5, 9} with Comparisons {0} becomes {5}.
// The result of Condition() does not depend on this having run, because AnyComparisonPasses limits
// itself to shared positions.
void HistoryYearCondition::OnFirstExecution() {
  TrimPaired(Years, Comparisons);
}

bool HistoryYearCondition::Condition() {
  if (!Years || !Comparisons) return false;
  // The year is worked out once and then held against each reference, so all positions are judged
  // on the same value.
  const int year = RequireState(*this, RootOf(*this)->History(), "history", "History")->Year();
  return AnyComparisonPasses(year, Years, Comparisons);
}

// --- IndicatorRateCondition -----------------------------------------------------------

const ClassInfo& IndicatorRateCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<IndicatorRateCondition>(
                                    "ZeltCardKeloGame.IndicatorRateCondition", ClassKind::Condition,
                                    &KeloRuleCondition::StaticClassInfo())
                                    .Field("Indicators", &IndicatorRateCondition::Indicators)
                                    .Field("Rates", &IndicatorRateCondition::Rates)
                                    .Field("Comparisons", &IndicatorRateCondition::Comparisons)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

void IndicatorRateCondition::OnFirstExecution() {
  TrimPaired(Rates, Comparisons);
}

// Each indicator goes through the whole reference list before the next one is fetched. With Rates
// {30, 70} and Comparisons {1, -1}, a rate of 50 passes at position 0, since it is above 30, and
// neither position 1 nor a further indicator is examined.
bool IndicatorRateCondition::Condition() {
  if (!Indicators || !Rates || !Comparisons) return false;
  auto root = RootOf(*this);
  return std::any_of(Indicators->begin(), Indicators->end(), [&](const std::string& id) {
    return AnyComparisonPasses(RequireState(*this, root->Indicator(id), "indicator", id)->Rate,
                               Rates, Comparisons);
  });
}

// --- IndicatorStatCondition -----------------------------------------------------------

const ClassInfo& IndicatorStatCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<IndicatorStatCondition>(
                                    "ZeltCardKeloGame.IndicatorStatCondition", ClassKind::Condition,
                                    &KeloRuleCondition::StaticClassInfo())
                                    .Field("Indicators", &IndicatorStatCondition::Indicators)
                                    .Field("StatProperty", &IndicatorStatCondition::StatProperty)
                                    .Field("Values", &IndicatorStatCondition::Values)
                                    .Field("Comparisons", &IndicatorStatCondition::Comparisons)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

void IndicatorStatCondition::OnFirstExecution() {
  TrimPaired(Values, Comparisons);
}

// Works in two stages: the property name is checked once against a plain Stat, then the value of
// that name is read from each indicator's log until one passes. An unknown name therefore gives
// false even if a listed indicator does not exist.
bool IndicatorStatCondition::Condition() {
  if (!Indicators || !StatProperty || !Values || !Comparisons) return false;
  // An unknown name fails before any log is looked at: it can never pass.
  if (!LogState::Stat().Item(*StatProperty)) return false;
  auto root = RootOf(*this);
  return std::any_of(Indicators->begin(), Indicators->end(), [&](const std::string& id) {
    auto log = RequireState(*this, root->IndicatorLog(id), "indicator log", id);
    // Item is dereferenced without a check of its own; the test of the name above is what makes
    // that valid, so the two must stay together. The number is copied into an int within the
    // statement, so nothing else from Statistics is kept.
    const int current = *log->Statistics(LogState::kAll).Item(*StatProperty);
    return AnyComparisonPasses(current, Values, Comparisons);
  });
}

// --- IsFirstMatchCondition ------------------------------------------------------------

const ClassInfo& IsFirstMatchCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<IsFirstMatchCondition>(
                                    "ZeltCardKeloGame.IsFirstMatchCondition", ClassKind::Condition,
                                    &KeloRuleCondition::StaticClassInfo())
                                    .DefaultFactory()
                                    .Build();
  return info;
}

// There is no list that could be absent, so this test goes straight to the tree and raises the
// error if the tree or the past history is not there. A count of 0 fails just as 2 does.
bool IsFirstMatchCondition::Condition() {
  return RequireState(*this, RootOf(*this)->PastHistory(), "past history", "PastHistory")
             ->TotalMatches == 1;
}

// --- MissionAccomplishedCondition -----------------------------------------------------

const ClassInfo& MissionAccomplishedCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<MissionAccomplishedCondition>(
                                    "ZeltCardKeloGame.MissionAccomplishedCondition",
                                    ClassKind::Condition, &KeloRuleCondition::StaticClassInfo())
                                    .Field("Missions", &MissionAccomplishedCondition::Missions)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

// One accomplished mission is enough. With Negated set, the condition therefore passes only when
// none of the listed missions is accomplished, not when some are still open.
bool MissionAccomplishedCondition::Condition() {
  if (!Missions) return false;
  auto root = RootOf(*this);
  return std::any_of(Missions->begin(), Missions->end(), [&](const std::string& id) {
    return RequireState(*this, root->Mission(id), "mission", id)->Accomplished;
  });
}

// --- MissionAttemptedCondition --------------------------------------------------------

const ClassInfo& MissionAttemptedCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<MissionAttemptedCondition>(
                                    "ZeltCardKeloGame.MissionAttemptedCondition",
                                    ClassKind::Condition, &KeloRuleCondition::StaticClassInfo())
                                    .Field("Missions", &MissionAttemptedCondition::Missions)
                                    .Field("Attempts", &MissionAttemptedCondition::Attempts)
                                    .Field("Comparisons", &MissionAttemptedCondition::Comparisons)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

void MissionAttemptedCondition::OnFirstExecution() {
  TrimPaired(Attempts, Comparisons);
}

bool MissionAttemptedCondition::Condition() {
  if (!Missions || !Attempts || !Comparisons) return false;
  auto root = RootOf(*this);
  return std::any_of(Missions->begin(), Missions->end(), [&](const std::string& id) {
    // Two different things are called Attempts here: the one behind the arrow is the mission's
    // counter, the bare one is this condition's list of reference values.
    return AnyComparisonPasses(RequireState(*this, root->Mission(id), "mission", id)->Attempts,
                               Attempts, Comparisons);
  });
}

// --- ResponseGivenCondition -----------------------------------------------------------

const ClassInfo& ResponseGivenCondition::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<ResponseGivenCondition>("ZeltCardKeloGame.ResponseGivenCondition",
                                           ClassKind::Condition,
                                           &KeloRuleCondition::StaticClassInfo())
          .Field("GivenResponses", &ResponseGivenCondition::GivenResponses)
          .DefaultFactory()
          .Build();
  return info;
}

// Each entry is taken apart on every evaluation, and its card is looked up only after a colon has
// been found.
bool ResponseGivenCondition::Condition() {
  if (!GivenResponses) return false;
  auto root = RootOf(*this);
  return std::any_of(GivenResponses->begin(), GivenResponses->end(), [&](const std::string& entry) {
    const size_t colon = entry.find(':');
    // Leaves the entry before any lookup, so text such as "a1" simply does not match and raises no
    // error for a card of that name.
    if (colon == std::string::npos) return false;
    const std::string card = entry.substr(0, colon);
    // Only the first colon splits, so "a:1:2" asks card "a" for the response "1:2". When the colon
    // is the last character, colon + 1 equals the length, which substr accepts and answers with an
    // empty string.
    return RequireState(*this, root->Card(card), "card", card)
        ->GivenResponses.Contains(entry.substr(colon + 1));
  });
}

// --- Registration ---------------------------------------------------------------------

void RegisterConditions(ZeltUtility::ClassRegistry& Registry) {
  // Asking for the class info also builds it if nothing has done so yet, so no earlier setup of
  // the descriptions is needed. The list is kept by hand: a condition class added to this file
  // needs its own line here to reach the registry through this function.
  Registry.Add(CardSeenCondition::StaticClassInfo());
  Registry.Add(CharacterStateCondition::StaticClassInfo());
  Registry.Add(HistoryActCondition::StaticClassInfo());
  Registry.Add(HistoryYearCondition::StaticClassInfo());
  Registry.Add(IndicatorRateCondition::StaticClassInfo());
  Registry.Add(IndicatorStatCondition::StaticClassInfo());
  Registry.Add(IsFirstMatchCondition::StaticClassInfo());
  Registry.Add(MissionAccomplishedCondition::StaticClassInfo());
  Registry.Add(MissionAttemptedCondition::StaticClassInfo());
  Registry.Add(ResponseGivenCondition::StaticClassInfo());
}

}  // namespace ZeltCardKeloGame
