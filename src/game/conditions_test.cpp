/*
 * Checks the conditions by attaching them to a counting rule, running that rule on a small state
 * tree and looking at whether it fired. Most tests set a value in the tree of a ConditionBench,
 * build a condition and ask Passes for the outcome. The four comparing conditions go through one
 * shared table of cases, built by ComparingConditions, while the rest have tests of their own. Two
 * tests run rules directly because they depend on what happens across several executions: one for
 * a condition skipped at first, the other for predictions.
 */
#include "game/conditions.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/indicator_rules.h"
#include "game/rule_test_support.h"
#include "game/task_state.h"

namespace ZeltCardKeloGame::ruletest {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;
using ConditionPtr = std::shared_ptr<KeloRuleCondition>;

// Adds to the rule bench what the condition tests need: missions that appear on demand, and a
// single call that turns a condition into a yes or no.
struct ConditionBench : RuleBench {
  // Gives the missions node a template, so that asking for an ID not used before yields a fresh
  // TaskState. Without it, lookups such as Mission("m") would have no node to find.
  ConditionBench() { tree.root->Get("Tasks.Missions")->SetAutoChild(Node<TaskState>("tmpl")); }

  // Whether a fresh rule carrying the condition fires on its first execution (so the
  // condition's first-execution work runs too).
  bool Passes(const ConditionPtr& condition) {
    // The rule is new on each call, so its counter starts from nothing and 1 means that this run
    // passed. The condition itself may be reused between calls, and then keeps any list already
    // cut.
    auto rule = Make<CountingRule>("", "", {condition});
    Run(*rule);
    return rule->Fired == 1;
  }
  std::shared_ptr<TaskState> Mission(const std::string& id) { return tree.root->Mission(id); }
};

// Changes the object it is given and returns the same pointer. The concrete type C is preserved,
// so a caller can still fill in fields afterwards, as the mission test does with Missions.
template <class C>
std::shared_ptr<C> Negate(std::shared_ptr<C> condition) {
  condition->Negated = true;
  return condition;
}

// --- The comparison encoding, for each comparing condition ----------------------------

struct Comparing {
  const char* name;
  // Puts a number into the bench's tree at the spot that the condition built by make will read.
  std::function<void(ConditionBench&, int)> setCurrent;
  // Builds a condition with one reference value and one comparison code, so the outcome rests on a
  // single position.
  std::function<ConditionPtr(int reference, int code)> make;
};

// Pairs each comparing condition with the way to set its current value, so one table of cases can
// serve them all.
std::vector<Comparing> ComparingConditions() {
  return {
      {"HistoryYearCondition",
       [](ConditionBench& b, int v) { b.tree.root->History()->Days = v * 365; },
       [](int ref, int code) {
         // The current year v is set as v * 365 days, the first day of that year: 5 becomes day
         // 1825.
         auto c = std::make_shared<HistoryYearCondition>();
         c->Years = Ints{ref};
         c->Comparisons = Ints{code};
         return c;
       }},
      {"IndicatorRateCondition", [](ConditionBench& b, int v) { b.tree.Ex()->Rate = v; },
       [](int ref, int code) {
         auto c = std::make_shared<IndicatorRateCondition>();
         c->Indicators = Strings{"ex"};
         c->Rates = Ints{ref};
         c->Comparisons = Ints{code};
         return c;
       }},
      {"IndicatorStatCondition", [](ConditionBench& b, int v) { b.tree.Ex()->SetRate(v); },
       [](int ref, int code) {
         auto c = std::make_shared<IndicatorStatCondition>();
         c->Indicators = Strings{"ex"};
         // LastValue is read from the log, not from the indicator's Rate field. That is why the
         // setter for this entry calls SetRate, where the one for IndicatorRateCondition assigns
         // Rate directly.
         c->StatProperty = "LastValue";
         c->Values = Ints{ref};
         c->Comparisons = Ints{code};
         return c;
       }},
      {"MissionAttemptedCondition", [](ConditionBench& b, int v) { b.Mission("m")->Attempts = v; },
       [](int ref, int code) {
         auto c = std::make_shared<MissionAttemptedCondition>();
         c->Missions = Strings{"m"};
         c->Attempts = Ints{ref};
         c->Comparisons = Ints{code};
         return c;
       }},
  };
}

TEST(ComparingConditions, PassWhenTheThreeWayComparisonEqualsTheCode) {
  struct Case {
    int current, reference, code;
    bool passes;
  };
  // The last three cases show that a code is matched by equality and not by sign: 6 against 5
  // gives 1, so code 2 fails although it is positive too.
  const Case cases[] = {
      {5, 5, 0, true},   {4, 5, -1, true},  {6, 5, 1, true},   {5, 5, 1, false},
      {5, 5, -1, false}, {4, 5, 0, false},  {6, 5, -1, false}, {4, 5, 1, false},
      {6, 5, 2, false},  {4, 5, -2, false}, {5, 5, 7, false},
  };
  for (const auto& kind : ComparingConditions()) {
    for (const auto& c : cases) {
      // Four conditions, eleven cases and two settings of Negated make 88 runs, each on its own
      // bench so that no value carries over.
      for (bool negated : {false, true}) {
        SCOPED_TRACE(std::string(kind.name) + " current " + std::to_string(c.current) +
                     " reference " + std::to_string(c.reference) + " code " +
                     std::to_string(c.code) + (negated ? " negated" : ""));
        ConditionBench bench;
        kind.setCurrent(bench, c.current);
        auto condition = kind.make(c.reference, c.code);
        condition->Negated = negated;
        // On two bools, != is an exclusive-or: a case that passes is expected to fail once
        // negated, and the other way round.
        EXPECT_EQ(bench.Passes(condition), c.passes != negated);
      }
    }
  }
}

TEST(ComparingConditions, ReferenceListsAreCutToTheComparisonsAndAnyPositionPasses) {
  ConditionBench bench;
  // Indicators defaults to the one whose Rate the loop below sets; the last check passes two to
  // try a second one.
  auto rate = [](Ints rates, Ints codes, Strings indicators = {"ex"}) {
    auto c = std::make_shared<IndicatorRateCondition>();
    c->Indicators = std::move(indicators);
    c->Rates = std::move(rates);
    c->Comparisons = std::move(codes);
    return c;
  };
  // 0 and 30 pass only through "below 70", 70 and 100 only through "above 30", and 50 through
  // either, so both positions are shown to count.
  for (int r : {0, 30, 50, 70, 100}) {
    bench.tree.Ex()->Rate = r;
    EXPECT_TRUE(bench.Passes(rate({30, 70}, {1, -1})))
        << "above 30 or below 70 holds for every rate, " << r;
  }

  bench.tree.Ex()->Rate = 20;
  // Kept in a variable because the cut happens in the condition's own list, which is inspected
  // after the run. The rate of 20 passes at position 0, being below 30.
  auto cut = rate({30, 70}, {-1});
  EXPECT_TRUE(bench.Passes(cut));
  EXPECT_EQ(cut->Rates, (Ints{30}));
  EXPECT_FALSE(bench.Passes(rate({30}, {1, -1}))) << "the extra comparison has no reference";
  bench.tree.Ex()->Rate = 80;
  EXPECT_FALSE(bench.Passes(rate({30, 70}, {-1}))) << "70 was cut away";

  // The first indicator is still at 80 and fails against 85, so the pass can come only from the
  // second one at 90.
  bench.tree.root->Indicator("an")->Rate = 90;
  EXPECT_TRUE(bench.Passes(rate({85}, {1}, {"ex", "an"})))
      << "every reference against every indicator";
}

TEST(ComparingConditions,
     AConditionSkippedOnTheFirstExecutionIsNeverCutYetReadsOnlySharedPositions) {
  // One rule is run three times here instead of going through Passes, which would make a new rule,
  // and so a new first execution, for each run.
  ConditionBench bench;
  // Stands before the rate condition in the rule's list, so while its Result is false the rate
  // condition is not reached.
  auto gate = std::make_shared<FixedCondition>();
  gate->Result = false;
  auto rate = std::make_shared<IndicatorRateCondition>();
  rate->Indicators = Strings{"ex"};
  rate->Rates = Ints{30, 70};
  rate->Comparisons = Ints{1};
  auto rule = bench.Make<CountingRule>("", "", {gate, rate});
  bench.Run(*rule);  // the gate fails first: the rate condition is not evaluated, not cut
  EXPECT_EQ(rate->Rates, (Ints{30, 70}));

  // From here on the rate condition is evaluated, but the rule's first execution is over, so Rates
  // still has two entries against one comparison. Only 30 may be read: 20 fails against it and 40
  // passes.
  gate->Result = true;
  bench.tree.Ex()->Rate = 20;
  bench.Run(*rule);
  EXPECT_EQ(rule->Fired, 0) << "20 is not above 30; position 1 has no comparison";
  bench.tree.Ex()->Rate = 40;
  bench.Run(*rule);
  EXPECT_EQ(rule->Fired, 1);
}

// --- Absent lists -----------------------------------------------------------------------

TEST(Conditions, AnAbsentListFailsTheTestAndSoANegatedConditionPasses) {
  // Holds functions that build conditions, not finished ones, because each case needs two separate
  // objects: one plain and one negated. Each case leaves out exactly one field, so the failure can
  // be put down to that field.
  std::vector<std::pair<const char*, std::function<ConditionPtr()>>> cases = {
      {"CardSeen", [] { return std::make_shared<CardSeenCondition>(); }},
      {"CharacterState without states",
       [] {
         auto c = std::make_shared<CharacterStateCondition>();
         c->Characters = Strings{"mayor"};
         return c;
       }},
      {"HistoryAct", [] { return std::make_shared<HistoryActCondition>(); }},
      {"HistoryYear without comparisons",
       [] {
         auto c = std::make_shared<HistoryYearCondition>();
         c->Years = Ints{0};
         return c;
       }},
      {"IndicatorRate without rates",
       [] {
         auto c = std::make_shared<IndicatorRateCondition>();
         c->Indicators = Strings{"ex"};
         c->Comparisons = Ints{0};
         return c;
       }},
      {"IndicatorStat without a property",
       [] {
         auto c = std::make_shared<IndicatorStatCondition>();
         c->Indicators = Strings{"ex"};
         c->Values = Ints{0};
         c->Comparisons = Ints{0};
         return c;
       }},
      {"MissionAccomplished", [] { return std::make_shared<MissionAccomplishedCondition>(); }},
      {"MissionAttempted without missions",
       [] {
         auto c = std::make_shared<MissionAttemptedCondition>();
         c->Attempts = Ints{0};
         c->Comparisons = Ints{0};
         return c;
       }},
      {"ResponseGiven", [] { return std::make_shared<ResponseGivenCondition>(); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    ConditionBench bench;
    // The absent field is noticed before any lookup, so these cases need no characters, missions
    // or rates prepared in the tree.
    EXPECT_FALSE(bench.Passes(make()));
    EXPECT_TRUE(bench.Passes(Negate(make())));
  }
}

// --- Each condition's own test ------------------------------------------------------------

TEST(IndicatorStatCondition, ReadsEveryStatisticOfTheWholeLogByName) {
  // The steps must keep this order: the first rate is logged at day 0, the second at day 4, and
  // the days then advance to 10. The expected values fit together: days 0 to 10 are 11 days, and
  // 170 / 11 is 15.45, which is cut to 15.
  ConditionBench bench;
  auto history = bench.tree.root->History();
  auto ex = bench.tree.Ex();
  ex->SetRate(10);  // day 0
  history->Days = 4;
  ex->SetRate(20);
  history->IncreaseDays(6);  // day 10: the open pages are refreshed
  const std::pair<const char*, int> expected[] = {
      {"LastValue", 20}, {"LastUpdate", 10}, {"EntryCount", 2}, {"ChangeCount", 1}, {"Start", 0},
      {"Duration", 10},  {"AvgSum", 170},    {"AvgCount", 11},  {"End", 10},        {"Average", 15},
  };
  // By default the indicator without statistics comes first, so a pass also shows that the search
  // goes on after a failed indicator.
  auto stat = [](const std::string& name, int value, int code, Strings indicators = {"an", "ex"}) {
    auto c = std::make_shared<IndicatorStatCondition>();
    c->Indicators = std::move(indicators);
    c->StatProperty = name;
    c->Values = Ints{value};
    c->Comparisons = Ints{code};
    return c;
  };
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(name);
    // The first indicator cannot match by accident: it gives 0 where a nonzero value is expected,
    // and -1 for Start, where 0 is expected.
    EXPECT_TRUE(bench.Passes(stat(name, value, 0))) << "an, without statistics, does not; ex does";
    // Asks whether the statistic is below a number one smaller than itself: for LastValue, 20
    // against 19 gives 1 and not -1. Only the indicator with statistics is listed, since the
    // other's 0 would be below 19 and pass.
    EXPECT_FALSE(bench.Passes(stat(name, value - 1, -1, {"ex"})));
  }
  EXPECT_FALSE(bench.Passes(stat("average", 15, 0))) << "names are exact";
  // Compares with 0 for equality, so if an unknown name were read as 0 the plain test would pass
  // and this negated one would fail.
  EXPECT_TRUE(bench.Passes(Negate(stat("Total", 0, 0)))) << "an unknown name fails the test";
}

TEST(IndicatorStatCondition, ALogWithoutStatisticsGivesZeroAndMinusOneForStartAndEnd) {
  ConditionBench bench;
  // Lists only an indicator whose rate is never set in this test, so its log has no statistics.
  auto stat = [](const std::string& name, int value) {
    auto c = std::make_shared<IndicatorStatCondition>();
    c->Indicators = Strings{"an"};
    c->StatProperty = name;
    c->Values = Ints{value};
    c->Comparisons = Ints{0};
    return c;
  };
  // Only the first element spells out its type; the bare braces after it are converted to the same
  // pair type.
  for (const auto& [name, value] :
       {std::pair{"Start", -1}, {"End", -1}, {"EntryCount", 0}, {"Average", 0}}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(bench.Passes(stat(name, value)));
  }
}

TEST(HistoryConditions, ActsAndYearsOfTheCalendar) {
  ConditionBench bench;
  auto history = bench.tree.root->History();
  auto acts = std::make_shared<HistoryActCondition>();
  acts->Acts = Ints{1, 3};
  // Act 2 lies between the listed 1 and 3 and still fails, which shows that the list is a set of
  // values and not a range.
  for (const auto& [act, passes] : {std::pair{0, false}, {1, true}, {2, false}, {3, true}}) {
    history->Act = act;
    EXPECT_EQ(bench.Passes(acts), passes) << "act " << act;
  }

  auto year = std::make_shared<HistoryYearCondition>();
  year->Years = Ints{5};
  year->Comparisons = Ints{0};
  // The four days sit on the edges of year 5: 5 * 365 is 1825 and 6 * 365 is 2190, so 1824 still
  // belongs to year 4 and 2189 is the last day of year 5.
  for (const auto& [day, passes] :
       {std::pair{1824, false}, {1825, true}, {2189, true}, {2190, false}}) {
    history->Days = day;
    EXPECT_EQ(bench.Passes(year), passes) << "day " << day;
  }
}

TEST(IsFirstMatchCondition, HoldsFromTheFirstGameoverUntilTheSecond) {
  ConditionBench bench;
  auto past = bench.tree.root->PastHistory();
  auto first = std::make_shared<IsFirstMatchCondition>();
  for (const auto& [matches, passes] : {std::pair{0, false}, {1, true}, {2, false}}) {
    past->TotalMatches = matches;
    EXPECT_EQ(bench.Passes(first), passes) << matches << " matches ended";
  }
}

TEST(CardAndCharacterConditions, AnyListedCardOrCharacterInAnyListedState) {
  ConditionBench bench;
  auto seen = std::make_shared<CardSeenCondition>();
  seen->SeenCards = Strings{"a", "b"};
  // Fails without an exception, so both cards could be looked up and are merely unseen. Marking
  // the second then shows that an unseen first card does not end the search.
  EXPECT_FALSE(bench.Passes(seen));
  bench.tree.root->Card("b")->SetAsSeen();
  EXPECT_TRUE(bench.Passes(seen));

  auto state = std::make_shared<CharacterStateCondition>();
  state->Characters = Strings{"mayor", "baker"};
  state->States = Strings{"calm", "angry"};
  EXPECT_FALSE(bench.Passes(state));
  bench.tree.root->Character("baker")->State = "angry";
  EXPECT_TRUE(bench.Passes(state)) << "not paired by position";
  bench.tree.root->Character("baker")->State = "Angry";
  EXPECT_FALSE(bench.Passes(state)) << "exact text";
}

TEST(MissionConditions, AccomplishedAndAttempted) {
  ConditionBench bench;
  // The list is filled in after negating, which is fine because Negated is only used when the
  // condition is evaluated.
  auto neither = Negate(std::make_shared<MissionAccomplishedCondition>());
  neither->Missions = Strings{"m1", "m2"};
  EXPECT_TRUE(bench.Passes(neither));
  bench.Mission("m2")->Accomplished = true;
  EXPECT_FALSE(bench.Passes(neither)) << "negated: only when neither is accomplished";

  auto attempted = std::make_shared<MissionAttemptedCondition>();
  attempted->Missions = Strings{"m1", "m3"};
  // Reference 0 with code 1 means more than 0 attempts, so a single IncreaseAttempts on either
  // mission is enough.
  attempted->Attempts = Ints{0};
  attempted->Comparisons = Ints{1};
  EXPECT_FALSE(bench.Passes(attempted));
  bench.Mission("m3")->IncreaseAttempts();
  EXPECT_TRUE(bench.Passes(attempted)) << "attempted at least once";
}

TEST(ResponseGivenCondition, EntriesNameACardAndAResponse) {
  ConditionBench bench;
  bench.tree.root->Card("a")->GivenResponses.Add("1");
  auto given = [](Strings entries) {
    auto c = std::make_shared<ResponseGivenCondition>();
    c->GivenResponses = std::move(entries);
    return c;
  };
  EXPECT_TRUE(bench.Passes(given({"a:2", "a:1"})));
  // Response "1" was given, but on card "a", so asking for it on card "b" must fail.
  EXPECT_FALSE(bench.Passes(given({"a:2", "b:1"})));
  EXPECT_FALSE(bench.Passes(given({"a1", "a:"}))) << "without a colon, or without a response";
}

// --- Missing states and predictions ------------------------------------------------------

TEST(Conditions, AStateThatCannotExistIsARuleErrorNamingConditionAndRule) {
  ConditionBench bench;
  auto rate = std::make_shared<IndicatorRateCondition>();
  rate->Indicators = Strings{"zz"};
  rate->Rates = Ints{0};
  rate->Comparisons = Ints{0};
  // If no exception comes, FAIL records the failure and leaves the test. The message has to
  // contain three things: the condition's class, the rule's class and the ID in quotes.
  try {
    bench.Passes(rate);
    FAIL() << "no error";
  } catch (const RuleError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("IndicatorRateCondition"), std::string::npos) << message;
    EXPECT_NE(message.find("CountingRule"), std::string::npos) << message;
    EXPECT_NE(message.find("\"zz\""), std::string::npos) << message;
  }

  // Takes the template away from the cards node, so an ID without a node of its own can no longer
  // be created and the lookup has to fail.
  bench.tree.root->Get("Cards")->SetAutoChild(nullptr);
  auto given = std::make_shared<ResponseGivenCondition>();
  given->GivenResponses = Strings{"nowhere:0"};
  EXPECT_THROW(bench.Passes(given), RuleError);
}

// The altering rule raises the rate by 20 in the copy only: 50 becomes 70 there, and the limit of
// 60 lies between the two. The condition's answer therefore tells which tree it has read.
TEST(Conditions, DuringAPredictionTheyReadThePredictionCopy) {
  ConditionBench bench;
  auto alter = bench.Make<AlterIndicatorRule>("c", "0");
  alter->Indicators = Strings{"ex"};
  alter->Values = Ints{20};
  auto rate = std::make_shared<IndicatorRateCondition>();
  rate->Indicators = Strings{"ex"};
  rate->Rates = Ints{60};
  rate->Comparisons = Ints{1};
  auto probe = bench.Make<CountingRule>("c", "0", {rate});

  // The copy must exist before the rules run with true, and the altering rule must run before the
  // probe, or the probe would still find 50.
  bench.context->BuildNewPredictionState();
  alter->Execute(true);
  probe->Execute(true);
  EXPECT_EQ(probe->Fired, 1) << "the copy is at 70";
  EXPECT_EQ(bench.tree.Ex()->Rate, 50);
  // The same probe now runs on the real tree. Fired counts up over both runs, so staying at 1
  // means that this second run did not pass.
  probe->Execute(false);
  EXPECT_EQ(probe->Fired, 1) << "the real tree is at 50";
}

}  // namespace
}  // namespace ZeltCardKeloGame::ruletest
