#include "game/response_rules.h"

#include <gtest/gtest.h>

#include "game/card_states.h"
#include "game/rule_test_support.h"

namespace ZeltCardKeloGame::ruletest {
namespace {

std::vector<std::string> Blocked(PlayDocument& play, const std::string& card) {
  return play.Root()->Card(card)->BlockedResponses.Items();
}

TEST(BlockResponseRule, BlocksWhileItsConditionsPassAndUnblocksWhenTheyStop) {
  PlayDocument play({"a"}, Json::parse(R"({"Cards": [{"CardID": "a",
    "ResponseRules": [
      {"ResponseIDs": ["0"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [20]}},
      {"ResponseIDs": ["1"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["an"], "Values": [1]}},
      {"ResponseIDs": ["2"], "Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [-30]}}],
    "DeckRules": [{"Class": "BlockResponse", "Parameters": {"Responses": ["1", "3"]},
      "Conditions": [{"Class": "IndicatorRate",
                      "Parameters": {"Indicators": ["ex"], "Rates": [60], "Comparisons": [1]}}]}]}]})"));
  EXPECT_TRUE(Blocked(play, "a").empty()) << "ex 50 is not above 60";
  play.Answer("0");
  EXPECT_EQ(Blocked(play, "a"), (std::vector<std::string>{"1", "3"})) << "ex 70";
  play.Answer("0");
  EXPECT_EQ(Blocked(play, "a"), (std::vector<std::string>{"1", "3"}))
      << "still passing: still blocked, once each";
  play.Answer("2");
  play.Answer("2");
  EXPECT_TRUE(Blocked(play, "a").empty()) << "ex 30: the next run unblocks";
}

TEST(BlockResponseRule, ActsOnItsOwnCardOnlyAndNeedsOne) {
  RuleBench bench;
  bench.tree.root->Card("b")->BlockedResponses.Add("0");
  auto rule = bench.Make<BlockResponseRule>("a");
  bench.Run(*rule);  // no list: nothing, not even the card's state
  EXPECT_FALSE(bench.tree.root->Get("Cards")->Children().Contains("a"));

  rule->Responses = std::vector<std::string>{"0"};
  bench.Run(*rule);
  EXPECT_TRUE(bench.tree.root->Card("a")->BlockedResponses.Contains("0"));
  EXPECT_TRUE(bench.tree.root->Card("b")->BlockedResponses.Contains("0"));

  auto global = bench.Make<BlockResponseRule>("");
  global->Responses = std::vector<std::string>{"0"};
  EXPECT_THROW(bench.Run(*global), RuleError) << "a rule without a card has no card to block";
}

}  // namespace
}  // namespace ZeltCardKeloGame::ruletest
