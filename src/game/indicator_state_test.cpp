/*
 * Pins the arithmetic of the indicators and their transformers with small tables of values, mostly
 * on a ModelTree, whose log for an indicator is compared with the rates that the operations should
 * leave. Rows that check the log get a fresh tree each, since the comparison is with the whole log
 * and a shared tree would carry entries over. Tests that need neither a log nor a transformer
 * lookup use a bare state without a tree. The last test covers the lookup of indicators through
 * the root.
 */
#include "game/indicator_state.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/model_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Ints = std::vector<int>;

TEST(IndicatorRates, MovesClampAndLogEvenWithoutChange) {
  enum Op { Set, Alter };
  struct Case {
    int min, max, start;
    Op op;
    int arg, expected;
  } cases[] = {
      {0, 100, 90, Alter, 30, 100},
      {0, 100, 50, Alter, -200, 0},
      {0, 100, 50, Alter, 0, 50},  // unchanged, still logged
      {0, 100, 50, Set, 150, 100},
      {0, 100, 50, Set, -5, 0},
      {100, 0, 50, Set, 50, 0},     // inverted range: MaxRate wins at or above it...
      {100, 0, 50, Set, -10, 100},  // ...and MinRate below it
      {INT_MIN, INT_MAX, INT_MAX, Alter, 1, INT_MIN},  // 32-bit sums wrap
  };
  for (const auto& c : cases) {
    ModelTree tree;
    auto ex = tree.Ex();
    // The range and the start are written straight to the fields, which logs nothing, so the log
    // holds just what the operation below appends.
    ex->MinRate = c.min;
    ex->MaxRate = c.max;
    ex->Rate = c.start;
    if (c.op == Set)
      ex->SetRate(c.arg);
    else
      ex->AlterRate(c.arg);
    EXPECT_EQ(ex->Rate, c.expected) << "from " << c.start << " by " << c.arg;
    // Comparing the whole log shows that there is one entry and that it holds the clamped rate: 90
    // + 30 is logged as 100, not 120.
    EXPECT_EQ(tree.Logged("ex"), Ints{c.expected});
  }
}

TEST(IndicatorRates, BalancePointIsHalfTheWidth) {
  struct Case {
    // For -100..100 the point is 200 / 2 = 100, the upper end. For the full range the width wraps
    // to -1, and -1 / 2 truncates to 0.
    int min, max, expected;
  } cases[] = {{20, 100, 40}, {0, 100, 50}, {-100, 100, 100}, {INT_MIN, INT_MAX, 0}};
  for (const auto& c : cases) {
    ModelTree tree;
    auto ex = tree.Ex();
    ex->MinRate = c.min;
    ex->MaxRate = c.max;
    // A start that equals no expected value, so a BalanceRate that did nothing would fail in every
    // row.
    ex->Rate = 7;
    ex->BalanceRate();
    EXPECT_EQ(ex->Rate, c.expected) << c.min << ".." << c.max;
    EXPECT_EQ(tree.Logged("ex"), Ints{c.expected});
  }
}

TEST(IndicatorRates, BalanceBandAndExtremes) {
  IndicatorState ex("ex");
  ex.MinRate = 0;
  ex.MaxRate = 100;
  // Ten percent of MaxRate 100 is 10, around the point 50: both 40 and 60 are still inside.
  for (auto [rate, inside] :
       {std::pair{39, false}, {40, true}, {50, true}, {60, true}, {61, false}}) {
    ex.Rate = rate;
    EXPECT_EQ(ex.IsBalancedRate(10), inside) << rate;
  }
  // The half-width is a share of MaxRate, around the balance point (100 - 20) / 2.
  ex.MinRate = 20;
  // The band is 40 - 10 to 40 + 10. A share of the width (80) would be 8 and would leave 30 and 50
  // outside.
  for (auto [rate, inside] : {std::pair{29, false}, {30, true}, {50, true}, {51, false}}) {
    ex.Rate = rate;
    EXPECT_EQ(ex.IsBalancedRate(10), inside) << rate;
  }

  // The table steps one past each end by direct writes: -1 still counts as lowest and 101 as
  // highest, because the checks are inequalities.
  ex.MinRate = 0;
  struct Case {
    int rate;
    bool lowest, highest;
  } cases[] = {{-1, true, false},
               {0, true, false},
               {1, false, false},
               {100, false, true},
               {101, false, true}};
  for (const auto& c : cases) {
    ex.Rate = c.rate;
    EXPECT_EQ(ex.IsLowestRate(), c.lowest) << c.rate;
    EXPECT_EQ(ex.IsHighestRate(), c.highest) << c.rate;
    EXPECT_EQ(ex.IsExtremeRate(), c.lowest || c.highest) << c.rate;
  }
  ex.SetMaxRateRange();
  EXPECT_EQ(ex.MinRate, INT_MIN);
  EXPECT_EQ(ex.MaxRate, INT_MAX);
}

TEST(IndicatorRates, FrozenIndicatorIgnoresEveryOperation) {
  ModelTree tree;
  // With a transformer present, TransformRate would have a share to add if it missed the flag.
  tree.AddTransformer("ex", 0.5f);
  auto ex = tree.Ex();
  ex->Frozen = true;
  ex->SetRate(10);
  ex->AlterRate(10);
  ex->TransformRate(10);
  ex->BalanceRate();
  EXPECT_EQ(ex->Rate, 50);
  EXPECT_TRUE(tree.Logged("ex").empty());
  ex->Rate = 80;  // a direct write is not an operation
  EXPECT_EQ(ex->Rate, 80);
}

TEST(IndicatorTransformers, AddTheirShareToEveryChange) {
  struct Case {
    float coefficient;
    const char* coefficientIndicator;
    int change, expected;
  } cases[] = {
      {0.5f, "", 10, 50 + 10 + 5},
      {0.5f, "", -3, 50 - 3 - 1},     // the share is truncated toward zero
      {0.1f, "an", 5, 50 + 5 + 10},   // 0.1 x |5| x 20
      {0.1f, "an", -5, 50 - 5 + 10},  // the sign follows the coefficient indicator
  };
  // Traced for the negative rows: 0.5 x -3 = -1.5 becomes -1, giving 46, while 0.1 x 5 x 20 = 10
  // is added to 45, giving 55.
  for (const auto& c : cases) {
    ModelTree tree;
    tree.root->Indicator("an")->Rate = 20;
    tree.AddTransformer("ex", c.coefficient, c.coefficientIndicator);
    tree.Ex()->TransformRate(c.change);
    EXPECT_EQ(tree.Ex()->Rate, c.expected)
        << c.coefficient << " " << c.coefficientIndicator << " " << c.change;
    EXPECT_EQ(tree.Logged("ex"), Ints{c.expected});
    // The coefficient indicator is an input: its rate is read and must not move.
    EXPECT_EQ(tree.root->Indicator("an")->Rate, 20);
  }

  ModelTree plain;
  plain.Ex()->TransformRate(70);
  EXPECT_EQ(plain.Ex()->Rate, 100) << "without a transformer it is AlterRate";

  ModelTree broken;
  // Adding the transformer succeeds; the unknown coefficient indicator is reported when a change
  // is applied.
  broken.AddTransformer("ex", 1.0f, "nothing");
  EXPECT_THROW(broken.Ex()->TransformRate(1), ZeltUtility::ConfigError);
}

TEST(IndicatorTransformers, ProductsOutsideTheIntRangeSaturate) {
  TransformerState t("t");
  t.Coefficient = 3.0f;
  EXPECT_EQ(t.Transform(INT_MAX), INT_MAX);
  EXPECT_EQ(t.Transform(INT_MIN), INT_MIN);
  // -0.5 x 7 = -3.5 becomes -3; rounding down would give -4.
  t.Coefficient = -0.5f;
  EXPECT_EQ(t.Transform(7), -3);
}

TEST(IndicatorPredictions, OnlyChangesAreRecorded) {
  IndicatorState ex("ex");
  ex.Rate = 50;
  ex.AddPrediction("0", 50);
  EXPECT_TRUE(ex.Predictions.empty()) << "a response that leaves the rate unchanged gets no entry";
  ex.AddPrediction("1", 60);
  ex.AddPrediction("2", std::nullopt);
  ex.AddPrediction("1", 70);
  ex.AddPrediction("2", 50);  // equal to the rate: the stored entry stays
  // Replacing "1" keeps its place ahead of "2", and "0" never got in.
  ASSERT_EQ(ex.Predictions.Keys(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(*ex.Predictions.Find("1"), 70);
  // Find gives a pointer to the stored optional, so this tells an entry without a value from a
  // missing entry.
  EXPECT_EQ(*ex.Predictions.Find("2"), std::nullopt);
}

TEST(IndicatorRates, RestoreDefaultResetsThenLogsTheConfiguredRate) {
  ModelTree tree;
  auto ex = tree.Ex();
  // Frozen and the predictions are not among these defaults, so it is the reset that clears them,
  // while the rate and the range come from the template.
  ex->AddDefaultParameters(NameSet{"Rate", "MinRate", "MaxRate"}, MakeIndicator("ex", 30, 0, 100));
  ex->Frozen = true;
  ex->AddPrediction("0", 10);
  ex->MaxRate = 200;
  ex->RestoreDefault();
  EXPECT_EQ(ex->Rate, 30);
  EXPECT_EQ(ex->MaxRate, 100);
  EXPECT_FALSE(ex->Frozen);
  EXPECT_TRUE(ex->Predictions.empty());
  // One entry: the rate 0 that the reset passes through is not logged.
  EXPECT_EQ(tree.Logged("ex"), Ints{30});
}

TEST(IndicatorAccessors, MissingIndicatorsAndWrongClasses) {
  ModelTree tree;
  EXPECT_EQ(tree.root->Indicator("ai"), nullptr) << "no template: empty";
  EXPECT_EQ(tree.root->Indicators()->Count(), 2);

  // With a template the lookup creates the child under the requested ID and keeps it, so the
  // second lookup returns the same object.
  tree.root->Indicators()->SetAutoChild(MakeIndicator("tmpl", 5, 0, 10));
  auto ai = tree.root->Indicator("ai");
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->ID(), "ai");
  EXPECT_EQ(ai->Rate, 5);
  EXPECT_EQ(tree.root->Indicator("ai"), ai);

  tree.root->Indicators()->Set(Node<CharacterState>("bad"));
  EXPECT_THROW(tree.root->Indicator("bad"), StateClassError);

  ModelTree noContainer;
  noContainer.root->UnSet("Indicators");
  EXPECT_EQ(noContainer.root->Indicator("ex"), nullptr);
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
