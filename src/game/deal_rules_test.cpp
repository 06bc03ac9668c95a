/*
 * Runs the three dealing rules on a small game tree and checks what reaches the table, the rule's
 * result and the request. RuleBench supplies the tree, and bench.Run returns the dealt card, or an
 * empty string when the condition fails. The random tests depend on the generator that
 * KeloGameRule::Rand() shares between rules, so they seed it before drawing.
 */
#include "game/deal_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "game/flow_test_support.h"

namespace ZeltCardKeloGame::flowtest {
namespace {

TEST(DealCardRule, DealsItsCardWithItsDealType) {
  RuleBench bench;
  auto rule = bench.Add<DealCardRule>(Page::Deal);
  rule->CardToDeal = "a";
  rule->DealType = "fixed";
  EXPECT_EQ(bench.Run(rule), "a") << "the page's result is the dealt card";
  EXPECT_EQ(bench.Table().TableCard, "a");
  EXPECT_EQ(bench.Table().LastDealType, "fixed");

  // The first run left "a" and "fixed" behind, so the empty values below show that absent fields
  // overwrite the old state.
  rule->CardToDeal.reset();
  rule->DealType.reset();
  EXPECT_EQ(bench.Run(rule), "");
  EXPECT_EQ(bench.Table().TableCard, "") << "an absent card empties the table";
  EXPECT_EQ(bench.Table().LastDealType, "");
}

TEST(DealRequestedCardRule, DealsTheRequestOnceAndOnlyForACardOfThePool) {
  RuleBench bench;
  bench.AddCard("q");
  auto rule = bench.Add<DealRequestedCardRule>(Page::Deal);
  rule->DealType = "request";
  auto request = bench.root->TableCardRequest();

  EXPECT_EQ(bench.Run(rule), "") << "nothing requested";

  request->RequestData = "ghost";
  bench.OnTable("a");
  EXPECT_EQ(bench.Run(rule), "");
  EXPECT_EQ(request->RequestData, "ghost") << "a card outside the pool leaves the request in place";
  EXPECT_EQ(bench.Table().TableCard, "a");

  request->RequestData = "q";
  EXPECT_EQ(bench.Run(rule), "q");
  EXPECT_EQ(bench.Table().TableCard, "q");
  EXPECT_EQ(bench.Table().LastDealType, "request");
  EXPECT_EQ(request->RequestData, "") << "consumed";
  EXPECT_EQ(rule->CardToDeal, "q") << "keeps the last dealt card";

  // CardToDeal still holds "q" here, so this shows that the condition looks at the request and not
  // at the card kept from the last run.
  bench.OnTable("a");
  EXPECT_EQ(bench.Run(rule), "") << "a consumed request is not dealt again";
  EXPECT_EQ(bench.Table().TableCard, "a");
}

TEST(DealWeightedRandomCardRule, AnEmptyDeckDealsNothing) {
  RuleBench bench;
  auto rule = bench.Add<DealWeightedRandomCardRule>(Page::Deal);
  // A preset value makes a skipped rule visible: had RuleLogic run, it would have overwritten
  // "stale".
  rule->CardToDeal = "stale";
  bench.OnTable("a");
  EXPECT_EQ(bench.Run(rule), "");
  EXPECT_EQ(bench.Table().TableCard, "a") << "the condition failed: nothing dealt";
  EXPECT_EQ(rule->CardToDeal, "stale");
}

TEST(DealWeightedRandomCardRule, DrawsInProportionToTheWeights) {
  struct Case {
    std::vector<std::pair<std::string, int>> deck;
    std::map<std::string, int> expectedPerMille;  // of 10000 draws, with a tolerance of 25
  } cases[] = {
      {{{"a", 1}}, {{"a", 1000}}},
      {{{"a", 0}, {"b", 5}}, {{"b", 1000}}},  // weight 0 is never drawn, first or not
      {{{"a", 3}, {"b", 2}}, {{"a", 600}, {"b", 400}}},
      {{{"a", 1}, {"b", 0}, {"c", 1}}, {{"a", 500}, {"c", 500}}},
  };
  // A fixed seed makes the counts the same on each run, so the tolerance cannot fail by chance.
  KeloGameRule::Rand().Seed(3);
  for (const auto& c : cases) {
    RuleBench bench;
    auto rule = bench.Add<DealWeightedRandomCardRule>(Page::Deal);
    rule->DealType = "deck";
    for (const auto& [id, weight] : c.deck) bench.Table().AddCardToDeck(id, weight);
    std::map<std::string, int> counts;
    for (int i = 0; i < 10000; ++i) {
      const std::string dealt = bench.Run(rule);
      ASSERT_EQ(dealt, bench.Table().TableCard);
      ASSERT_EQ(rule->CardToDeal, dealt);
      ++counts[dealt];
    }
    EXPECT_EQ(bench.Table().LastDealType, "deck");
    // Comparing the sizes first catches a card that should never be drawn, such as "a" with weight
    // 0, which the loop over the expected cards would not look at.
    ASSERT_EQ(counts.size(), c.expectedPerMille.size());
    // Dividing 10000 draws by 10 gives per mille: weight 3 out of 5 should give about 6000 draws,
    // so 600, and the tolerance of 25 allows roughly 250 draws either way.
    for (const auto& [id, perMille] : c.expectedPerMille) EXPECT_NEAR(counts[id] / 10, perMille, 25) << id;
  }
}

TEST(DealWeightedRandomCardRule, ADeckOfWeightZeroPassesButDealsNoCard) {
  RuleBench bench;
  auto rule = bench.Add<DealWeightedRandomCardRule>(Page::Deal);
  bench.Table().AddCardToDeck("a", 0);
  bench.OnTable("old");
  EXPECT_EQ(bench.Run(rule), "");
  // The cleared table is what tells this from a failed condition, which would also return an empty
  // string but leave "old" in place.
  EXPECT_EQ(bench.Table().TableCard, "");
}

TEST(DealWeightedRandomCardRule, SeededDrawsRepeatAndPredictionsStillDraw) {
  auto draws = [](bool predictFirst) {
    // Each call seeds again, since the generator outlives the bench and would otherwise continue
    // from the previous call.
    KeloGameRule::Rand().Seed(42);
    RuleBench bench;
    auto rule = bench.Add<DealWeightedRandomCardRule>(Page::Deal);
    for (const char* id : {"a", "b", "c", "d"}) bench.Table().AddCardToDeck(id, 10);
    Strings out;
    if (predictFirst) {
      bench.OnTable("real");
      out.push_back(bench.Run(rule, /*prediction=*/true));
      EXPECT_EQ(bench.Table().TableCard, "real") << "a prediction deals on the copy only";
      EXPECT_EQ(StateAs<KeloRootState>(bench.context->GetPredictionState())->CardTable()->TableCard, out.back());
    }
    for (int i = 0; i < 8; ++i) out.push_back(bench.Run(rule));
    return out;
  };
  const Strings plain = draws(false);
  EXPECT_EQ(draws(false), plain);
  const Strings predicted = draws(true);
  EXPECT_EQ(predicted.front(), plain.front()) << "the prediction drew the first number";
  // The predicted run holds nine entries, one prediction and eight real draws, against eight in
  // the plain run. Its entries 1 to 7 must equal plain entries 1 to 7; the ninth has no
  // counterpart and is left out.
  EXPECT_EQ(Strings(predicted.begin() + 1, predicted.end() - 1), Strings(plain.begin() + 1, plain.end()))
      << "and the real draws go on from there";
}

TEST(DealRules, MissingStatesAreRuleErrors) {
  RuleBench bench;
  bench.root->UnSet("CardTable");
  bench.root->Get("GameRequests")->UnSet("TableCard");
  auto deal = bench.Add<DealCardRule>(Page::Deal);
  auto requested = bench.Add<DealRequestedCardRule>(Page::Deal);
  auto random = bench.Add<DealWeightedRandomCardRule>(Page::Deal);
  try {
    bench.Run(deal);
    FAIL() << "no table";
  } catch (const RuleError& e) {
    EXPECT_STREQ(e.what(), "DealCardRule on page Deal (card \"\", response \"\"): state \"CardTable\" not found");
  }
  // These two already throw in RuleCondition, where they look up their state, whereas DealCardRule
  // above throws in RuleLogic.
  EXPECT_THROW(bench.Run(requested), RuleError);
  EXPECT_THROW(bench.Run(random), RuleError);
}

}  // namespace
}  // namespace ZeltCardKeloGame::flowtest
