// The whole engine graph persisted and restored: dealer, registry pages, rules with
// their flags and conditions, context with both trees, and the pool.
#include <gtest/gtest.h>

#include "engine/test_support.h"
#include "reflect/graph_io.h"

namespace ZeltCardGameEngine::testing {
namespace {

// Builds a dealer whose Deal rule names card C every time, with one conditional rule for each of
// its two responses. The lambdas run inside CreateCardDealer.
CardDealerPtr BuildEngine() {
  LambdaFactory f;
  f.pool = [](CardPoolPtr& pool) {
    pool->AddCard(std::make_shared<GameCard>("C", pool.get()));
    pool->GetCard("C")->Tags = {"mission"};
  };
  f.rules = [](RuleRegistryPtr& r) {
    using P = RuleRegistry::Page;
    auto deal = MakeRule(nullptr, "deal");
    deal->Result = "C";
    deal->BreakSignal = 1;
    r->AddRule(deal, P::Deal);
    for (const char* resp : {"0", "1"}) {
      auto rule = MakeRule(nullptr, std::string("r") + resp, "C", resp);
      rule->Path = "Indicators.ex";
      // The steps differ in size and sign, so the final value of ex shows how often each response
      // was applied.
      rule->Delta = resp[0] == '0' ? 3 : -2;
      rule->PredictionPath = "seen";
      auto cond = std::make_shared<TestCondition>();
      // Both conditions end up letting their rule run: "0" answers true and is not negated, while
      // "1" answers false and is negated. A restore that lost either flag would change the outcome
      // of play.
      cond->Negated = resp[0] == '1';
      cond->Answer = resp[0] == '0';
      r->AddRule(rule, P::Response, {cond});
    }
  };
  f.states = [](GameStatePtr& root) {
    auto indicators = std::make_shared<GameState>("Indicators");
    indicators->SetAutoChild(MakeState("tmpl", 50));
    root->Set(indicators);
    // Called for its effect: the child does not exist yet, and Get creates it from the template
    // with the value 50. The lookup for the snapshot below depends on it.
    indicators->Get("ex");
    auto snapshot = MakeState("ex", 50);
    std::dynamic_pointer_cast<TestState>(indicators->Get("ex"))->AddDefaultParameters(NameSet{"Value"}, snapshot);
    root->Set(MakeState("seen"));
  };
  return f.CreateCardDealer(nullptr);
}

TEST(EngineGraph, RestoredEngineIsWiredAndPlaysLikeTheOriginal) {
  CardDealerPtr original = BuildEngine();
  // Playing before the save gives the graph something to lose: the first-execution flags are
  // cleared, a prediction state exists and ex has moved from 50 to 53.
  original->PlayRound("C", "0");

  std::string bytes = ZeltUtility::WriteGraph(*original);
  auto restored = ZeltUtility::ReadGraph<CardDealer>(bytes, TestRegistry());

  auto registry = restored->GetRuleRegistry();
  auto context = restored->GetGameContext();
  ASSERT_TRUE(registry && context);
  EXPECT_EQ(registry->Count(), 3);
  for (const auto& rule : registry->GetAllRules()) {
    EXPECT_EQ(rule->GetGameContext(), context) << "every rule shares the registry's context";
    EXPECT_FALSE(rule->IsFirstExecution()) << "flags are kept";
    for (const auto& cond : rule->RuleConditions()) EXPECT_EQ(cond->GetRule(), rule);
  }
  // Rules were added in the order deal, r0, r1, so index 2 is the rule for response "1". Comparing
  // pointers shows that the restore did not make one copy per page.
  EXPECT_EQ(registry->GetResponseRules("C", "1")->front(), registry->GetAllRules()[2])
      << "a rule on two pages is one object";
  EXPECT_EQ(context->GetCardPool()->GetCard("C")->Responses.Items(), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(context->GetCardPool()->GetCard("C")->Tags, (std::vector<std::string>{"mission"}));
  ASSERT_TRUE(context->GetPredictionState());

  auto real = context->GetRealState();
  EXPECT_EQ(DumpState(*real), DumpState(*original->GetGameContext()->GetRealState()));
  auto ex = real->Get("Indicators.ex");
  EXPECT_EQ(ex->RootState(), real);
  EXPECT_EQ(ex->ParentState(), real->Get("Indicators"));
  auto made = real->Get("Indicators.an");  // the restored template still creates children
  ASSERT_TRUE(made);
  EXPECT_EQ(std::dynamic_pointer_cast<TestState>(made)->Value, 50);
  // The lookup above added "an" to the restored tree only. Repeating it on the original keeps the
  // two dumps comparable after the rounds below.
  original->GetGameContext()->GetRealState()->Get("Indicators.an");

  for (const char* answer : {"1", "0", "0", "1"}) {
    original->PlayRound("C", answer);
    restored->PlayRound("C", answer);
  }
  EXPECT_EQ(DumpState(*real), DumpState(*original->GetGameContext()->GetRealState()));
  // The 3 comes from the round played before the save; the answers "1", "0", "0", "1" then give
  // -2, +3, +3 and -2, so ex ends at 55.
  EXPECT_EQ(std::dynamic_pointer_cast<TestState>(real->Get("Indicators.ex"))->Value, 50 + 3 - 2 + 3 + 3 - 2);

  real->RestoreDefault();
  EXPECT_EQ(std::dynamic_pointer_cast<TestState>(real->Get("Indicators.ex"))->Value, 50)
      << "default snapshots survive the round trip";
}

TEST(EngineGraph, StateDumpFormat) {
  auto root = std::make_shared<GameState>("root");
  auto child = MakeState("ex", 5);
  child->Items = {"a"};
  root->Set(child);
  auto dump = DumpState(*root);
  // The text is compared, not the parsed JSON, so the order of the keys and properties is checked
  // too.
  EXPECT_EQ(dump.dump(),
            R"({"ID":"root","Class":"GameState","Properties":{"DefaultDrop":false,"DeepAutoChild":false},)"
            R"("Children":[{"ID":"ex","Class":"TestState","Properties":{"DefaultDrop":false,)"
            R"("DeepAutoChild":false,"Value":5,"Items":["a"]},"Children":[]}]})");
}

// A saved tree must be a tree. Child maps that share nodes would make every later deep
// copy and dump exponential in the size of the file: 30 levels of two maps sharing one
// node stand for a billion nodes.
TEST(EngineGraph, ATreeWhoseNodesAreHeldTwiceIsRefused) {
  auto root = std::make_shared<GameState>("root");
  auto a = std::make_shared<GameState>("a");
  auto b = std::make_shared<GameState>("b");
  root->Set(b);  // b is written first, whole, with c
  root->Set(a);
  auto shared = std::make_shared<GameState>("c");
  a->Set(shared);
  // Setting c here makes b its parent but leaves it in a's map, which is the inconsistency the
  // reader has to notice.
  b->Set(shared);  // now held by both a and b, its parent b
  try {
    ZeltUtility::ReadGraph<GameState>(ZeltUtility::WriteGraph(*root), TestRegistry());
    // Without this line the test would pass silently if the read succeeded.
    ADD_FAILURE() << "a node held by two parents was accepted";
  } catch (const ZeltUtility::GraphError& e) {
    // The message is checked as well, so that a GraphError raised for some other reason does not
    // count as success.
    EXPECT_NE(std::string(e.what()).find("\"a\" holds \"c\", which belongs to another node"), std::string::npos)
        << e.what();
  }
  // Removing c from a leaves b as its single holder and parent, so the tree is consistent again.
  // The four nodes counted below are root, a, b and c.
  a->UnSet("c");
  auto back = ZeltUtility::ReadGraph<GameState>(ZeltUtility::WriteGraph(*root), TestRegistry());
  EXPECT_EQ(back->DeepCount(), 4) << "the same tree, each node held once, reads";
}

}  // namespace
}  // namespace ZeltCardGameEngine::testing
