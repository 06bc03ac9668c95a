/*
 * Takes one SetTokenRule through a tree whose "Tokens" node can at first create children from a
 * template and later cannot, checking no-op, set, clear and error in turn.
 */
#include "game/token_rules.h"

#include <gtest/gtest.h>

#include "game/request_states.h"
#include "game/rule_test_support.h"

namespace ZeltCardKeloGame::ruletest {
namespace {

TEST(SetTokenRule, SetsAndClearsATokenAndNeedsOneThatCanExist) {
  RuleBench bench;
  bench.tree.root->Get("Tokens")->SetAutoChild(Node<TokenState>("tmpl"));
  auto rule = bench.Make<SetTokenRule>();
  bench.Run(*rule);  // no token named: nothing
  EXPECT_EQ(bench.tree.root->Get("Tokens")->Count(), 0);
  rule->Token = "door";
  rule->Value = "open";
  bench.Run(*rule);
  EXPECT_EQ(bench.tree.root->Token("door")->Value, "open");
  rule->Value.reset();
  bench.Run(*rule);
  EXPECT_EQ(bench.tree.root->Token("door")->Value, "");

  // "door" already exists as a child by now, so only a new name can show the missing template.
  bench.tree.root->Get("Tokens")->SetAutoChild(nullptr);
  rule->Token = "window";
  EXPECT_THROW(bench.Run(*rule), RuleError);
}

}  // namespace
}  // namespace ZeltCardKeloGame::ruletest
