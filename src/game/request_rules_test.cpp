#include "game/request_rules.h"

#include <gtest/gtest.h>

#include "game/flow_test_support.h"

namespace ZeltCardKeloGame::flowtest {
namespace {

using Ints = std::vector<int>;

TEST(RequestRules, EachFillsItsSlotAndANewRequestReplacesTheOld) {
  RuleBench bench;
  auto card = bench.Add<RequestCardRule>();
  auto gameover = bench.Add<RequestGameoverRule>();
  auto reboot = bench.Add<RequestRebootRule>();
  card->RequestedCard = "q1";
  gameover->Reason = "end";
  reboot->Reason = "ex:high";
  bench.Run(card);
  bench.Run(gameover);
  bench.Run(reboot);
  EXPECT_EQ(bench.root->TableCardRequest()->RequestData, "q1");
  EXPECT_EQ(bench.root->GameoverRequest()->RequestData, "end");
  EXPECT_EQ(bench.root->RebootRequest()->RequestData, "ex:high");
  EXPECT_FALSE(gameover->AskForGameover) << "asking is not ending";

  card->RequestedCard = "q2";
  bench.Run(card);
  EXPECT_EQ(bench.root->TableCardRequest()->RequestData, "q2");
  card->RequestedCard.reset();
  bench.Run(card);
  EXPECT_EQ(bench.root->TableCardRequest()->RequestData, "") << "an absent card withdraws the request";
}

TEST(RequestCardIfIndicatorRule, AnyIndicatorAgainstAnyValueWithTheValuesComparison) {
  struct Case {
    std::optional<Strings> indicators;
    std::optional<Ints> values, comparisons;
    int ex, an;
    bool requests;
  } cases[] = {
      {Strings{"ex"}, Ints{10, 90}, Ints{-1, 1}, 5, 50, true},
      {Strings{"ex"}, Ints{10, 90}, Ints{-1, 1}, 95, 50, true},
      {Strings{"ex"}, Ints{10, 90}, Ints{-1, 1}, 50, 5, false},
      {Strings{"ex"}, Ints{10, 90}, Ints{-1, 1}, 10, 50, false},
      {Strings{"ex"}, Ints{10, 90}, Ints{-1, 1}, 90, 50, false},
      {Strings{"ex", "an"}, Ints{10, 90}, Ints{-1, 1}, 50, 95, true},  // not paired by position
      {Strings{"ex"}, Ints{50}, Ints{0}, 50, 0, true},
      {Strings{"ex"}, Ints{40, 60, 50}, Ints{-1, 1}, 50, 0, false},  // the third value is ignored
      {Strings{"ex"}, Ints{40}, Ints{-1, 1}, 50, 0, false},           // no value for the second comparison
      {Strings{"ex"}, Ints{40}, Ints{2}, 50, 0, false},               // not a comparison code
      {std::nullopt, Ints{10}, Ints{1}, 50, 50, false},
      {Strings{}, Ints{10}, Ints{1}, 50, 50, false},
      {Strings{"ex"}, std::nullopt, Ints{1}, 50, 50, false},
      {Strings{"ex"}, Ints{10}, std::nullopt, 50, 50, false},
  };
  int i = 0;
  for (const auto& c : cases) {
    RuleBench bench;
    bench.root->Indicator("ex")->Rate = c.ex;
    bench.root->Indicator("an")->Rate = c.an;
    auto rule = bench.Add<RequestCardIfIndicatorRule>();
    rule->RequestedCard = "warning";
    rule->Indicators = c.indicators;
    rule->Values = c.values;
    rule->Comparisons = c.comparisons;
    bench.Run(rule);
    EXPECT_EQ(bench.root->TableCardRequest()->RequestData, c.requests ? "warning" : "") << "case " << i++;
  }
}

TEST(RequestCardIfIndicatorRule, CutsValuesOnItsFirstExecutionOnly) {
  RuleBench bench;
  auto rule = bench.Add<RequestCardIfIndicatorRule>();
  rule->Indicators = Strings{"ex"};
  rule->Values = Ints{10, 20, 30};
  rule->Comparisons = Ints{1, 1};
  bench.Run(rule);
  EXPECT_EQ(rule->Values, (Ints{10, 20}));
  rule->Values->push_back(40);
  bench.Run(rule);
  EXPECT_EQ(rule->Values, (Ints{10, 20, 40})) << "not the first execution";
  rule->Restart();
  bench.Run(rule);
  EXPECT_EQ(rule->Values, (Ints{10, 20})) << "a restarted rule prepares again";

  auto shorter = bench.Add<RequestCardIfIndicatorRule>();
  shorter->Indicators = Strings{"ex"};
  shorter->Values = Ints{10};
  shorter->Comparisons = Ints{1, 1};
  bench.Run(shorter);
  EXPECT_EQ(shorter->Values, (Ints{10})) << "never lengthened";
}

TEST(RequestCardIfIndicatorRule, AnUnknownIndicatorIsARuleError) {
  RuleBench bench;
  auto rule = bench.Add<RequestCardIfIndicatorRule>(Page::Response, "c", "1");
  rule->Indicators = Strings{"nope"};
  rule->Values = Ints{1};
  rule->Comparisons = Ints{1};
  try {
    bench.Run(rule);
    FAIL() << "no such indicator";
  } catch (const RuleError& e) {
    EXPECT_STREQ(e.what(),
                 "RequestCardIfIndicatorRule on page Response (card \"c\", response \"1\"): indicator \"nope\" not found");
  }
}

TEST(RequestRules, PredictionsRequestOnTheCopyOnly) {
  RuleBench bench;
  auto rule = bench.Add<RequestRebootRule>();
  rule->Reason = "ex";
  bench.Run(rule, /*prediction=*/true);
  EXPECT_EQ(bench.root->RebootRequest()->RequestData, "");
  EXPECT_EQ(StateAs<KeloRootState>(bench.context->GetPredictionState())->RebootRequest()->RequestData, "ex");
}

}  // namespace
}  // namespace ZeltCardKeloGame::flowtest
