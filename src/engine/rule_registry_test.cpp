/*
 * Checks how a registry files rules on pages and runs them: where a run stops, which conditions
 * are asked, which string comes back, and what gameover, restart and prediction change. Each test
 * files rules from MakeRule in a Fixture; those that run a page call Execute with false for a real
 * run or true for a prediction. Rules and conditions append "label:event" entries to one shared
 * journal, so its order is the order of execution, and comparing the whole journal also proves
 * what did not run.
 */
#include "engine/rule_registry.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"

namespace ZeltCardGameEngine::testing {
namespace {

// Members are initialised in declaration order: context takes root and pool, and registry takes
// context, so this order must be kept.
struct Fixture {
  std::shared_ptr<Journal> log = std::make_shared<Journal>();
  GameStatePtr root = std::make_shared<GameState>("root");
  CardPoolPtr pool = std::make_shared<CardPool>();
  GameContextPtr context = std::make_shared<GameContext>(root, pool);
  RuleRegistry registry{context};
};

// BreakSignal against whether the rule fires: does the page stop after it?
TEST(RuleRegistry, BreakSignalDecidesWhereThePageStops) {
  struct Case {
    int breakSignal;
    bool fires;
    bool secondRuns;
  };
  // As the cases show, 1 stops the page after a rule that fires, 0 after one that does not, and -1
  // in neither case. For 7 only the rule that does not fire is tried, and the page goes on.
  for (const Case& c : {Case{1, true, false}, Case{1, false, true}, Case{0, true, true},
                        Case{0, false, false}, Case{-1, true, true}, Case{-1, false, true},
                        Case{7, false, true}}) {
    // A new fixture for each case, because rules filed on Round by an earlier case would otherwise
    // run again here.
    Fixture f;
    auto first = MakeRule(f.log, "a");
    first->BreakSignal = c.breakSignal;
    first->Passes = c.fires;
    auto second = MakeRule(f.log, "b");
    f.registry.AddRule(first, RuleRegistry::Page::Round);
    f.registry.AddRule(second, RuleRegistry::Page::Round);
    f.registry.Execute(f.registry.GetRoundRules(), false);
    // Looks for one entry instead of comparing the journal, since the entries of "a" differ with
    // c.fires.
    bool secondRan = std::find(f.log->begin(), f.log->end(), "b:fire") != f.log->end();
    EXPECT_EQ(secondRan, c.secondRuns) << "BreakSignal " << c.breakSignal << " fires " << c.fires;
  }
}

TEST(RuleRegistry, ConditionsAndOrWithShortCircuit) {
  struct Case {
    bool requireAll;
    std::vector<bool> answers;
    bool fires;
    std::vector<std::string> evaluated;  // conditions evaluated, in order
  };
  // With no conditions, "all" passes and "any" fails. Evaluation ends at the first answer that
  // settles the result: with true, false, true under RequireAllConditions, c1 decides and c2 is
  // not asked.
  for (const Case& c : std::vector<Case>{
           {true, {}, true, {}},
           {true, {true, false, true}, false, {"c0", "c1"}},
           {true, {true, true}, true, {"c0", "c1"}},
           {false, {}, false, {}},
           {false, {false, true, false}, true, {"c0", "c1"}},
           {false, {false, false}, false, {"c0", "c1"}},
       }) {
    Fixture f;
    // Passes stays true, so only the attached conditions decide whether the rule fires.
    auto rule = MakeRule(f.log, "r");
    rule->RequireAllConditions = c.requireAll;
    std::vector<RuleConditionPtr> conditions;
    for (size_t i = 0; i < c.answers.size(); ++i) {
      auto cond = std::make_shared<TestCondition>();
      cond->Answer = c.answers[i];
      cond->Label = "c" + std::to_string(i);
      cond->Log = f.log;
      conditions.push_back(cond);
    }
    f.registry.AddRule(rule, RuleRegistry::Page::Init, conditions);
    // Clearing the journal and restarting the rule make the entries read below come from this
    // single run.
    f.log->clear();
    rule->Restart();
    f.registry.Execute(f.registry.GetInitRules(), false);
    std::vector<std::string> evaluated;
    bool fired = false, failed = false;
    for (auto& e : *f.log) {
      // "c0:eval" is cut at the colon to "c0"; entries such as "c0:first" are left out because
      // they do not show that the answer was asked for.
      if (e.ends_with(":eval")) evaluated.push_back(e.substr(0, e.find(':')));
      fired |= e == "r:fire";
      failed |= e == "r:failed";
    }
    EXPECT_EQ(fired, c.fires);
    EXPECT_EQ(failed, !c.fires) << "OnFailedCondition runs exactly when the rule does not fire";
    EXPECT_EQ(evaluated, c.evaluated);
    // Filing links every condition to its rule, including those that short-circuiting leaves
    // unasked.
    for (auto& cond : conditions) EXPECT_EQ(cond->GetRule(), rule);
  }
}

// The journal holds no "c:first" either, so a failing precondition leaves the attached condition
// untouched. The rule's own first-execution hook has run by then, ahead of the precondition's
// outcome.
TEST(RuleRegistry, PreconditionFailingSkipsAttachedConditions) {
  Fixture f;
  auto rule = MakeRule(f.log, "r");
  rule->Passes = false;
  auto cond = std::make_shared<TestCondition>();
  cond->Label = "c";
  cond->Log = f.log;
  f.registry.AddRule(rule, RuleRegistry::Page::Round, {cond});
  f.registry.Execute(f.registry.GetRoundRules(), false);
  EXPECT_EQ(*f.log, (Journal{"r:first", "r:failed"}));
}

// The false answer is negated, so the rule fires. The first run writes four entries and the second
// only "c:eval" and "r:fire", as both first-execution hooks are spent. Restart arms the hooks
// again but keeps the rule filed.
TEST(RuleCondition, NegatedInvertsAndFirstExecutionRunsOnce) {
  Fixture f;
  auto rule = MakeRule(f.log, "r");
  auto cond = std::make_shared<TestCondition>();
  cond->Answer = false;
  cond->Negated = true;
  cond->Label = "c";
  cond->Log = f.log;
  f.registry.AddRule(rule, RuleRegistry::Page::Round, {cond});
  f.registry.Execute(f.registry.GetRoundRules(), false);
  f.registry.Execute(f.registry.GetRoundRules(), false);
  EXPECT_EQ(*f.log, (Journal{"r:first", "c:first", "c:eval", "r:fire", "c:eval", "r:fire"}));
  f.registry.Restart();
  f.log->clear();
  f.registry.Execute(f.registry.GetRoundRules(), false);
  EXPECT_EQ(*f.log, (Journal{"r:first", "c:first", "c:eval", "r:fire"})) << "again after Restart";
}

// In the first run b comes last, and its unset Result replaces "card1". With BreakSignal 1 the
// page ends after a, which makes a the last rule run. A null page is accepted and gives an empty
// result.
TEST(RuleRegistry, ResultIsThatOfTheLastRuleRun) {
  Fixture f;
  auto a = MakeRule(f.log, "a");
  a->Result = "card1";
  auto b = MakeRule(f.log, "b");
  f.registry.AddRule(a, RuleRegistry::Page::Deal);
  f.registry.AddRule(b, RuleRegistry::Page::Deal);
  EXPECT_EQ(f.registry.Execute(f.registry.GetDealRules(), false), "");
  a->BreakSignal = 1;
  EXPECT_EQ(f.registry.Execute(f.registry.GetDealRules(), false), "card1");
  EXPECT_EQ(f.registry.Execute(nullptr, false), "");
}

// When a ends the match, b on the same page is skipped, and the later Wrapup run returns before c
// is reached. Restart clears the flag on both registry and rule, after which c can run.
TEST(RuleRegistry, GameoverStopsThePageAndBlocksUntilRestart) {
  Fixture f;
  auto a = MakeRule(f.log, "a");
  a->EndsMatch = true;
  auto b = MakeRule(f.log, "b");
  auto c = MakeRule(f.log, "c");
  f.registry.AddRule(a, RuleRegistry::Page::Round);
  f.registry.AddRule(b, RuleRegistry::Page::Round);
  f.registry.AddRule(c, RuleRegistry::Page::Wrapup);
  f.registry.Execute(f.registry.GetRoundRules(), false);
  EXPECT_TRUE(f.registry.IsGameover);
  EXPECT_TRUE(a->AskForGameover);
  EXPECT_EQ(f.registry.Execute(f.registry.GetWrapupRules(), false), "");
  EXPECT_EQ(*f.log, (Journal{"a:first", "a:fire"}));
  f.registry.Restart();
  EXPECT_FALSE(f.registry.IsGameover);
  EXPECT_FALSE(a->AskForGameover);
  EXPECT_TRUE(a->IsFirstExecution());
  f.registry.Execute(f.registry.GetWrapupRules(), false);
  EXPECT_EQ(f.log->back(), "c:fire");
}

TEST(RuleRegistry, FilingOnPages) {
  Fixture f;
  // Only "C" is in the pool; "D" below stands for a card the pool does not know.
  f.pool->AddCard(std::make_shared<GameCard>("C", f.pool.get()));
  auto resp = MakeRule(f.log, "r", "C", "y");
  auto unknown = MakeRule(f.log, "u", "D", "n");
  auto deck = MakeRule(f.log, "d", "C");
  auto all = MakeRule(f.log, "all");
  auto cond = std::make_shared<TestCondition>();
  f.registry.AddRule(resp, RuleRegistry::Page::Response);
  f.registry.AddRule(unknown, "Response");
  f.registry.AddRule(deck, "Deck");
  f.registry.AddRule(all, "All", {cond});
  // A null rule is accepted and files nothing.
  f.registry.AddRule(nullptr, "Init");
  auto odd = MakeRule(f.log, "odd");
  f.registry.AddRule(odd, static_cast<RuleRegistry::Page>(42), {cond});

  // Filing a response rule also adds its response ID to the pool's card, which is how "y" gets
  // there.
  EXPECT_EQ(f.pool->GetCard("C")->Responses.Items(), (std::vector<std::string>{"y"}));
  ASSERT_TRUE(f.registry.GetResponseRules("D", "n"));
  EXPECT_EQ(f.registry.GetResponseRules("D", "n")->front(), unknown)
      << "a rule of a card outside the pool is still filed";
  // A card and response pair, or a card without rules on a page, gives null and not an empty list.
  EXPECT_EQ(f.registry.GetResponseRules("C", "n"), nullptr);
  EXPECT_EQ(f.registry.GetPickupRules("C"), nullptr);
  ASSERT_TRUE(f.registry.GetDeckRules("C"));
  // The three are resp, unknown and deck; the null rule, all and odd do not count.
  EXPECT_EQ(f.registry.Count(), 3);
  EXPECT_EQ(resp->GetGameContext(), f.context);
  EXPECT_TRUE(all->RuleConditions().empty()) << "page All attaches nothing";
  EXPECT_EQ(odd->RuleConditions().size(), 1u) << "an undefined page keeps the conditions";
  // The undefined page takes the conditions but leaves the rule without a context, unlike resp
  // above.
  EXPECT_EQ(odd->GetGameContext(), nullptr);

  try {
    f.registry.AddRule(MakeRule(f.log, "x"), "round");
    ADD_FAILURE() << "page names are case-sensitive";
  } catch (const ZeltUtility::ConfigError& e) {
    // The full message is compared, so changing the list of page names in it means changing this
    // text too.
    EXPECT_STREQ(e.what(), "\"round\" is not a rule page (expected Init, Response, Deck, Round, Deal, Pickup or Wrapup)");
  }
}

// Each run adds 5 to a copied 10 and reports "0=15", where "0" is the response ID. Had the second
// run started from the first copy, it would have reported "0=20".
TEST(RuleRegistry, EachPredictionRunsOnAFreshCopyOfTheRealState) {
  Fixture f;
  auto value = MakeState("v", 10);
  f.root->Set(value);
  // The report goes to a state in the real tree, so both runs add to the same list.
  f.root->Set(MakeState("out"));
  auto a = MakeRule(f.log, "a", "C", "0");
  a->Path = "v";
  a->Delta = 5;
  a->PredictionPath = "out";
  f.registry.AddRule(a, RuleRegistry::Page::Response);
  f.registry.Execute(f.registry.GetResponseRules("C", "0"), true);
  auto firstCopy = f.context->GetPredictionState();
  f.registry.Execute(f.registry.GetResponseRules("C", "0"), true);
  EXPECT_NE(f.context->GetPredictionState(), firstCopy);
  EXPECT_EQ(value->Value, 10) << "the real state is untouched";
  auto out = std::dynamic_pointer_cast<TestState>(f.root->Get("out"));
  EXPECT_EQ(out->Items, (std::vector<std::string>{"0=15", "0=15"})) << "the second run did not see the first";
  // The prediction flag is down again once Execute returns.
  EXPECT_FALSE(a->IsPredictionExecution());
}

}  // namespace
}  // namespace ZeltCardGameEngine::testing
