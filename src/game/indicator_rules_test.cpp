#include "game/indicator_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "game/kelo_binary_factory.h"
#include "game/kelo_cards.h"
#include "game/rule_test_support.h"

namespace ZeltCardKeloGame::ruletest {
namespace {

using OptionalStrings = std::optional<std::vector<std::string>>;
using Ints = std::optional<std::vector<int>>;

TEST(AlterIndicatorRule, PairsIndicatorsWithValuesByPosition) {
  struct Case {
    const char* name;
    OptionalStrings indicators;
    Ints values;
    int ex, an;
    OptionalStrings indicatorsAfter;
  };
  const Case cases[] = {
      {"values shorter: the indicators are cut", std::vector<std::string>{"ex", "an"},
       std::vector<int>{5}, 55, 50, std::vector<std::string>{"ex"}},
      {"values longer: the extra value is unused", std::vector<std::string>{"ex"},
       std::vector<int>{5, 7}, 55, 50, std::vector<std::string>{"ex"}},
      {"same length", std::vector<std::string>{"ex", "an"}, std::vector<int>{5, -7}, 55, 43,
       std::vector<std::string>{"ex", "an"}},
      {"no values: nothing", std::vector<std::string>{"ex"}, std::nullopt, 50, 50,
       std::vector<std::string>{"ex"}},
      {"no indicators: nothing", std::nullopt, std::vector<int>{5}, 50, 50, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RuleBench bench;
    auto rule = bench.Make<AlterIndicatorRule>();
    rule->Indicators = c.indicators;
    rule->Values = c.values;
    bench.Run(*rule);
    EXPECT_EQ(bench.tree.root->Indicator("ex")->Rate, c.ex);
    EXPECT_EQ(bench.tree.root->Indicator("an")->Rate, c.an);
    EXPECT_EQ(rule->Indicators, c.indicatorsAfter);
  }
}

TEST(SetIndicatorRule, PairsByPositionAndClamps) {
  RuleBench bench;
  auto rule = bench.Make<SetIndicatorRule>();
  rule->Indicators = std::vector<std::string>{"ex", "an"};
  rule->Values = std::vector<int>{500};
  bench.Run(*rule);
  EXPECT_EQ(bench.tree.root->Indicator("ex")->Rate, 100) << "clamped to MaxRate";
  EXPECT_EQ(bench.tree.root->Indicator("an")->Rate, 50);
  EXPECT_EQ(rule->Indicators, (std::vector<std::string>{"ex"}));
  EXPECT_EQ(bench.tree.Logged("ex"), (std::vector<int>{100}));
}

TEST(IndicatorRules, AlterGoesThroughTheTransformerAndSetDoesNot) {
  RuleBench bench;
  bench.tree.AddTransformer("an", 0.5f);
  auto alter = bench.Make<AlterIndicatorRule>();
  alter->Indicators = std::vector<std::string>{"an"};
  alter->Values = std::vector<int>{10};
  bench.Run(*alter);
  EXPECT_EQ(bench.tree.root->Indicator("an")->Rate, 65) << "50 + 10 + trunc(0.5 x 10)";

  auto set = bench.Make<SetIndicatorRule>();
  set->Indicators = std::vector<std::string>{"an"};
  set->Values = std::vector<int>{30};
  bench.Run(*set);
  EXPECT_EQ(bench.tree.root->Indicator("an")->Rate, 30);
}

TEST(AlterIndicatorRule, AtTheMaximumTheRateStaysAndIsStillLogged) {
  RuleBench bench;
  bench.tree.Ex()->Rate = 100;
  auto rule = bench.Make<AlterIndicatorRule>();
  rule->Indicators = std::vector<std::string>{"ex"};
  rule->Values = std::vector<int>{5};
  bench.Run(*rule);
  bench.Run(*rule);
  EXPECT_EQ(bench.tree.Ex()->Rate, 100);
  EXPECT_EQ(bench.tree.Logged("ex"), (std::vector<int>{100, 100}))
      << "one entry per run, unchanged or not";
}

TEST(IndicatorRules, AFrozenIndicatorKeepsItsRateAndLogsNothing) {
  struct Case {
    const char* name;
    std::function<ZeltCardGameEngine::GameRulePtr(RuleBench&)> make;
  };
  const Case cases[] = {
      {"AlterIndicatorRule",
       [](RuleBench& b) {
         auto r = b.Make<AlterIndicatorRule>();
         r->Indicators = std::vector<std::string>{"ex"};
         r->Values = std::vector<int>{5};
         return r;
       }},
      {"SetIndicatorRule",
       [](RuleBench& b) {
         auto r = b.Make<SetIndicatorRule>();
         r->Indicators = std::vector<std::string>{"ex"};
         r->Values = std::vector<int>{5};
         return r;
       }},
      {"AlterRandomIndicatorRule",
       [](RuleBench& b) {
         auto r = b.Make<AlterRandomIndicatorRule>();
         r->Indicators = std::vector<std::string>{"ex"};
         r->Value = 5;
         return r;
       }},
      {"RandomlyAlterIndicatorRule",
       [](RuleBench& b) {
         auto r = b.Make<RandomlyAlterIndicatorRule>();
         r->Indicators = std::vector<std::string>{"ex"};
         r->MinValue = 1;
         r->MaxValue = 5;
         return r;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RuleBench bench;
    bench.tree.Ex()->Frozen = true;
    auto rule = c.make(bench);
    bench.Run(*rule);
    EXPECT_EQ(bench.tree.Ex()->Rate, 50);
    EXPECT_TRUE(bench.tree.Logged("ex").empty());
  }
}

TEST(AlterRandomIndicatorRule, MovesExactlyOneListedIndicator) {
  KeloGameRule::Rand().Seed(11);
  RuleBench bench;
  auto rule = bench.Make<AlterRandomIndicatorRule>();
  rule->Indicators = std::vector<std::string>{"ex", "an"};
  rule->Value = 1;
  std::set<std::string> moved;
  for (int i = 0; i < 40; ++i) {
    const int ex = bench.tree.Ex()->Rate, an = bench.tree.root->Indicator("an")->Rate;
    bench.Run(*rule);
    const int dex = bench.tree.Ex()->Rate - ex, dan = bench.tree.root->Indicator("an")->Rate - an;
    ASSERT_EQ(dex + dan, 1) << "one indicator, by Value";
    moved.insert(dex ? "ex" : "an");
  }
  EXPECT_EQ(moved, (std::set<std::string>{"ex", "an"})) << "either may be picked";

  for (OptionalStrings empty : {OptionalStrings{}, OptionalStrings{std::vector<std::string>{}}}) {
    rule->Indicators = empty;
    EXPECT_NO_THROW(bench.Run(*rule));
  }
  EXPECT_EQ(bench.tree.Ex()->Rate + bench.tree.root->Indicator("an")->Rate, 140);
}

TEST(RandomlyAlterIndicatorRule, EachIndicatorDrawsItsOwnValueWithinBothBounds) {
  KeloGameRule::Rand().Seed(5);
  RuleBench bench;
  auto rule = bench.Make<RandomlyAlterIndicatorRule>();
  rule->Indicators = std::vector<std::string>{"ex", "an"};
  rule->MinValue = -2;
  rule->MaxValue = 2;
  std::set<int> drawn;
  bool differed = false;
  for (int i = 0; i < 200; ++i) {
    bench.tree.Ex()->Rate = 50;
    bench.tree.root->Indicator("an")->Rate = 50;
    bench.Run(*rule);
    const int dex = bench.tree.Ex()->Rate - 50, dan = bench.tree.root->Indicator("an")->Rate - 50;
    drawn.insert(dex);
    drawn.insert(dan);
    differed = differed || dex != dan;
  }
  EXPECT_EQ(drawn, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_TRUE(differed) << "not one draw shared by all indicators";
}

TEST(RandomlyAlterIndicatorRule, BoundsAtTheEndOfTheIntRangeAndInvertedBounds) {
  RuleBench bench;
  auto ex = bench.tree.Ex();
  ex->SetMaxRateRange();
  auto rule = bench.Make<RandomlyAlterIndicatorRule>();
  rule->Indicators = std::vector<std::string>{"ex"};
  rule->MinValue = INT_MAX - 1;
  rule->MaxValue = INT_MAX;
  for (int i = 0; i < 20; ++i) {
    ex->Rate = 0;
    bench.Run(*rule);
    EXPECT_GE(ex->Rate, INT_MAX - 1);
  }
  // Inverted bounds move by MinValue and draw nothing, as IncreaseDaysRule adds its lower
  // bound.
  rule->MinValue = 3;
  rule->MaxValue = 2;
  ex->Rate = 0;
  KeloGameRule::Rand().Seed(9);
  const auto before = KeloGameRule::Rand().GetState();
  bench.Run(*rule);
  EXPECT_EQ(ex->Rate, 3);
  EXPECT_EQ(KeloGameRule::Rand().GetState(), before) << "no draw";
}

TEST(IndicatorRules, AMissingIndicatorIsARuleErrorNamingTheRule) {
  RuleBench bench;
  auto rule = bench.Make<AlterIndicatorRule>("c", "1");
  rule->Indicators = std::vector<std::string>{"zz"};
  rule->Values = std::vector<int>{1};
  try {
    bench.Run(*rule);
    FAIL() << "no error";
  } catch (const RuleError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("AlterIndicatorRule"), std::string::npos) << message;
    EXPECT_NE(message.find("indicator \"zz\""), std::string::npos) << message;
  }
}

TEST(ClearPredictionsRule, EmptiesOnlyTheListedIndicators) {
  RuleBench bench;
  bench.tree.Ex()->AddPrediction("0", 70);
  bench.tree.root->Indicator("an")->AddPrediction("0", std::nullopt);
  auto rule = bench.Make<ClearPredictionsRule>();
  bench.Run(*rule);  // no list: nothing
  EXPECT_EQ(bench.tree.Ex()->Predictions.size(), 1u);
  rule->Indicators = std::vector<std::string>{"ex"};
  bench.Run(*rule);
  EXPECT_TRUE(bench.tree.Ex()->Predictions.empty());
  EXPECT_EQ(bench.tree.root->Indicator("an")->Predictions.size(), 1u);
}

// --- Predictions through real rounds ---------------------------------------------------

TEST(IndicatorPredictions, EachResponseIsPredictedFromItsOwnCopyAndOnlyChangesAreRecorded) {
  PlayDocument play({"a"}, Json::parse(R"({"Cards": [{"CardID": "a", "ResponseRules": [
      {"ResponseIDs": ["0"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [10]}},
      {"ResponseIDs": ["1"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [5]}},
      {"ResponseIDs": ["1"], "Class": "SetIndicator", "Parameters": {"Indicators": ["an"], "Values": [20]}},
      {"ResponseIDs": ["2"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [0]}},
      {"ResponseIDs": ["2"], "Class": "SetIndicator", "Parameters": {"Indicators": ["an"], "Values": [50]}},
      {"ResponseIDs": ["3"], "Class": "AlterRandomIndicator", "Parameters": {"Indicators": ["ex"], "Value": 3}},
      {"ResponseIDs": ["3"], "Class": "RandomlyAlterIndicator",
       "Parameters": {"Indicators": ["an"], "MinValue": 1, "MaxValue": 2}}]}]})"));
  using P = std::vector<std::pair<std::string, std::optional<int>>>;
  auto ex = play.Indicator("ex");
  auto an = play.Indicator("an");
  EXPECT_EQ(PredictionsOf(*ex), (P{{"0", 60}, {"1", 55}, {"3", std::nullopt}}))
      << "response 1 starts from 50 again, not from response 0's 60; response 2 leaves ex alone";
  EXPECT_EQ(PredictionsOf(*an), (P{{"1", 20}, {"3", std::nullopt}}));
  EXPECT_EQ(ex->Rate, 50) << "the real rates are untouched by predictions";
  EXPECT_EQ(an->Rate, 50);

  play.Answer("0");
  EXPECT_EQ(ex->Rate, 60);
  EXPECT_EQ(PredictionsOf(*ex), (P{{"0", 70}, {"1", 65}, {"3", std::nullopt}}))
      << "replaced under each response";
}

TEST(IndicatorPredictions, StayUntilAClearPredictionsRuleEmptiesThem) {
  const char* cards = R"({"Cards": [
      {"CardID": "a", "ResponseRules": [
        {"ResponseIDs": ["0"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [10]}}]},
      {"CardID": "b", "ResponseRules": [
        {"ResponseIDs": ["0"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["an"], "Values": [1]}}]}]})";
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "with a clearing round rule" : "without");
    Json extra = Json::parse(cards);
    if (clear)
      extra["RoundRules"] =
          Json::parse(R"([{"Class": "ClearPredictions", "Parameters": {"Indicators": ["ex"]}}])");
    PlayDocument play({"a", "b"}, extra);
    ASSERT_EQ(play.TableCard(), "a");
    play.Answer("0");
    ASSERT_EQ(play.TableCard(), "b");
    EXPECT_EQ(play.Indicator("ex")->Predictions.size(), clear ? 0u : 1u)
        << "card a's prediction for response 0";
    EXPECT_EQ(play.Indicator("an")->Predictions.size(), 1u) << "card b's own prediction";
  }
}

// --- HandleIndicatorsBalanceRule -------------------------------------------------------

struct RebootBench : RuleBench {
  RebootBench() {
    AddRebootCard("ex_hi", "ex", true);
    AddRebootCard("ex_lo", "ex", false);
    AddRebootCard("an_hi", "an", true);
    AddRebootCard("ai_hi", "ai", true);  // about an indicator the rule does not watch
    AddRebootCard("blank", "", true);    // about no indicator
  }
  void AddRebootCard(const std::string& id, const std::string& indicator, bool overflow) {
    auto card = std::make_shared<RebootCard>(id, pool.get());
    card->Indicator = indicator;
    card->IsOverflow = overflow;
    pool->AddCard(card);
    tree.root->CardCollection({pool->RebootTag()})->Add(id);
  }
  std::shared_ptr<HandleIndicatorsBalanceRule> Rule(std::vector<std::string> indicators) {
    auto rule = Make<HandleIndicatorsBalanceRule>();
    rule->Indicators = std::move(indicators);
    return rule;
  }
  std::string Request() { return tree.root->TableCardRequest()->RequestData; }
};

using Table = std::vector<std::pair<std::string, std::vector<std::string>>>;
Table Entries(const OrderedMap<std::string, std::vector<std::string>>& table) {
  Table out;
  for (const auto& [id, cards] : table) out.emplace_back(id, cards);
  return out;
}

TEST(HandleIndicatorsBalanceRule, FilesTheRebootCardsByIndicatorAndEndOnTheFirstExecution) {
  RebootBench bench;
  auto rule = bench.Rule({"ex", "an"});
  bench.Run(*rule);  // nothing at an end: it does not fire, but it has prepared
  EXPECT_EQ(Entries(rule->OverflowCards), (Table{{"ex", {"ex_hi"}}, {"an", {"an_hi"}}}));
  EXPECT_EQ(Entries(rule->UnderflowCards), (Table{{"ex", {"ex_lo"}}, {"an", {}}}));
  EXPECT_EQ(bench.Request(), "");

  bench.AddRebootCard("ex_hi2", "ex", true);
  bench.Run(*rule);
  EXPECT_EQ(rule->OverflowCards.Find("ex")->size(), 1u)
      << "the collection as it stood at the first execution";
  rule->Restart();
  bench.Run(*rule);
  EXPECT_EQ(*rule->OverflowCards.Find("ex"), (std::vector<std::string>{"ex_hi", "ex_hi2"}))
      << "rebuilt on restart";
}

TEST(HandleIndicatorsBalanceRule, RequestsOneCardForTheFirstIndicatorAtAnEndThatHasOne) {
  struct Case {
    const char* name;
    std::vector<std::string> indicators;
    int ex, an;
    std::string request;
  };
  const Case cases[] = {
      {"both at the maximum: the first listed wins", {"ex", "an"}, 100, 100, "ex_hi"},
      {"order of the list decides", {"an", "ex"}, 100, 100, "an_hi"},
      {"the first has no card for its end: the next one", {"an", "ex"}, 100, 0, "ex_hi"},
      {"at the minimum: an underflow card", {"ex", "an"}, 0, 50, "ex_lo"},
      {"an end without cards: fires, requests nothing", {"ex", "an"}, 50, 0, ""},
      {"nothing at an end: does not fire", {"ex", "an"}, 50, 50, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RebootBench bench;
    bench.tree.Ex()->Rate = c.ex;
    bench.tree.root->Indicator("an")->Rate = c.an;
    auto rule = bench.Rule(c.indicators);
    bench.Run(*rule);
    EXPECT_EQ(bench.Request(), c.request);
  }
}

TEST(HandleIndicatorsBalanceRule, PicksAmongTheCardsOfAnEndAndWithoutAListNeverFires) {
  KeloGameRule::Rand().Seed(3);
  RebootBench bench;
  bench.AddRebootCard("ex_hi2", "ex", true);
  bench.tree.Ex()->Rate = 100;
  auto rule = bench.Rule({"ex"});
  std::set<std::string> requested;
  for (int i = 0; i < 40; ++i) {
    bench.Run(*rule);
    requested.insert(bench.Request());
  }
  EXPECT_EQ(requested, (std::set<std::string>{"ex_hi", "ex_hi2"}));

  auto none = bench.Make<HandleIndicatorsBalanceRule>();
  bench.tree.root->TableCardRequest()->RequestData.clear();
  bench.Run(*none);
  EXPECT_EQ(bench.Request(), "");
  EXPECT_TRUE(none->OverflowCards.empty());
}

TEST(HandleIndicatorsBalanceRule, ACardInTheRebootCollectionThatIsNoRebootCardIsARuleError) {
  RebootBench bench;
  bench.pool->AddCard(std::make_shared<KeloGameCard>("plain", bench.pool.get()));
  bench.tree.root->CardCollection({"reboot"})->Add("plain");
  auto rule = bench.Rule({"ex"});
  EXPECT_THROW(bench.Run(*rule), RuleError);
}

// --- Persistence -----------------------------------------------------------------------

TEST(IndicatorRules, WhatTheRulesPreparedSurvivesTheEngineGraph) {
  PlayDocument play({"a"}, Json::parse(R"({
    "Cards": [{"CardID": "a", "ResponseRules": [
      {"ResponseIDs": ["0"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["ex", "an"], "Values": [30]}}]},
      {"CardID": "boom", "Class": "Reboot", "Parameters": {"Indicator": "ex", "IsOverflow": true}}],
    "RoundRules": [{"Class": "HandleIndicatorsBalance", "Parameters": {"Indicators": ["ex"]}}],
    "States": [{"StateID": "CardCollections.reboot", "Class": "CardCollection", "Parameters": {"Cards": ["boom"]}}]})"));
  const std::string bytes = SerializeCardDealer(*play.service.GetCardDealer());
  KeloBinaryFactory restoredFactory(bytes, &RuleTestClasses());
  KeloGameService restored(restoredFactory, nullptr);

  auto registry = restored.GetCardDealer()->GetRuleRegistry();
  auto balance =
      std::dynamic_pointer_cast<HandleIndicatorsBalanceRule>(registry->GetRoundRules().front());
  ASSERT_TRUE(balance);
  EXPECT_EQ(Entries(balance->OverflowCards), (Table{{"ex", {"boom"}}}));
  auto alter =
      std::dynamic_pointer_cast<AlterIndicatorRule>(registry->GetResponseRules("a", "0")->front());
  ASSERT_TRUE(alter);
  EXPECT_EQ(alter->Indicators, (std::vector<std::string>{"ex"}))
      << "cut by the prediction run of the first round";

  restored.CatchResponse("a", "0");
  restored.CatchResponse("a", "0");
  EXPECT_EQ(restored.GameState()->Indicator("ex")->Rate, 100);
  EXPECT_EQ(restored.GameState()->TableCardRequest()->RequestData, "boom")
      << "the restored tables at work";
}

}  // namespace
}  // namespace ZeltCardKeloGame::ruletest
