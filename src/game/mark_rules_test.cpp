#include "game/mark_rules.h"

#include <gtest/gtest.h>

#include "game/card_states.h"
#include "game/character_state.h"
#include "game/flow_test_support.h"
#include "game/task_state.h"

namespace ZeltCardKeloGame::flowtest {
namespace {

TEST(MarkRules, GivenResponsesAndSeenCardsGoToTheirCardsState) {
  RuleBench bench;
  auto given0 = bench.Add<MarkGivenResponseRule>(Page::Response, "c", "0");
  auto given1 = bench.Add<MarkGivenResponseRule>(Page::Response, "c", "1");
  auto seen = bench.Add<MarkSeenCardRule>(Page::Pickup, "c");
  bench.Run(given1);
  bench.Run(given0);
  bench.Run(given1);
  auto state = bench.root->Card("c");
  EXPECT_EQ(state->GivenResponses.Items(), (Strings{"1", "0"}));
  EXPECT_FALSE(state->IsSeen);
  bench.Run(seen);
  EXPECT_TRUE(state->IsSeen);
  EXPECT_FALSE(bench.root->Card("other")->IsSeen);

  bench.root->UnSet("Cards");
  EXPECT_THROW(bench.Run(given0), RuleError);
  EXPECT_THROW(bench.Run(seen), RuleError);
}

TEST(MarkSeenCharacterRule, MarksTheTableCardsCharacterOncePerStyle) {
  RuleBench bench;
  bench.AddCard("a")->Character = "mayor";
  bench.AddCard("mute");
  bench.AddCard("stranger")->Character = "nobody";
  auto mayor = bench.root->Character("mayor");
  mayor->SetStyle("calm", false);
  auto rule = bench.Add<MarkSeenCharacterRule>(Page::Wrapup);
  rule->DealTypes = Strings{"deck"};
  auto log = bench.root->CharacterLog();

  bench.OnTable("a", "request");
  bench.Run(rule);
  EXPECT_FALSE(mayor->IsSeen()) << "another deal type";
  bench.OnTable("a", "deck");
  bench.Run(rule);
  bench.Run(rule);
  EXPECT_TRUE(mayor->IsSeen("calm"));
  ASSERT_EQ(log->Records().size(), 1u);
  EXPECT_EQ(log->Records().front().Name, "mayor:calm");

  for (const char* id : {"mute", "ghost", ""}) {
    bench.OnTable(id, "deck");
    bench.Run(rule);
  }
  EXPECT_EQ(log->Records().size(), 1u) << "no character, no card of the pool, no table card";

  bench.root->Get("Characters")->SetAutoChild(nullptr);
  bench.OnTable("stranger", "deck");
  EXPECT_THROW(bench.Run(rule), RuleError) << "a character that cannot exist";
}

TEST(InitCardBasedStateRule, VisitsEveryCardInPoolOrder) {
  RuleBench bench;
  bench.AddCard("plain")->Character = "mayor";
  bench.AddCard<QuizCard>("q2")->Acts = {1};
  auto q1 = bench.AddCard<QuizCard>("q1");
  q1->Acts = {1, 2};
  q1->Character = "teacher";
  bench.AddCard<RebootCard>("r");
  bench.AddCard<MissionCard>("m")->Missions = {"m1", "m2"};
  bench.pool->AddCard(std::make_shared<ZeltCardGameEngine::GameCard>("engine", bench.pool.get()));
  bench.root->Get("Tasks.Missions")->SetAutoChild(std::make_shared<TaskState>("tmpl"));
  bench.Run(bench.Add<InitCardBasedStateRule>(Page::Init));

  EXPECT_TRUE(bench.root->Characters()->Children().Find("mayor"));
  EXPECT_TRUE(bench.root->Characters()->Children().Find("teacher"));
  EXPECT_EQ(bench.root->CardCollection({"quiz", "1"})->Cards.Items(), (Strings{"q2", "q1"}));
  EXPECT_EQ(bench.root->CardCollection({"quiz", "2"})->Cards.Items(), (Strings{"q1"}));
  EXPECT_EQ(bench.root->CardCollection({"reboot"})->Cards.Items(), (Strings{"r"}));
  EXPECT_TRUE(bench.root->Get("Tasks.Missions")->Children().Find("m1"));
  EXPECT_TRUE(bench.root->Get("Tasks.Missions")->Children().Find("m2"));

  bench.AddCard<QuizCard>("q3")->Acts = {1};
  bench.root->UnSet("CardCollections");
  EXPECT_THROW(bench.Run(bench.Add<InitCardBasedStateRule>(Page::Init)), ZeltUtility::ConfigError)
      << "a collection that cannot exist is the card's configuration error";
}

TEST(DoNothingRule, OnlyItsConditionsAndBreakSignalCount) {
  RuleBench bench;
  auto condition = std::make_shared<AnswerCondition>();
  auto stop = bench.Add<DoNothingRule>(Page::Round, "", "", {condition});
  stop->BreakSignal = 1;
  auto marker = bench.Add<MarkSeenCardRule>(Page::Round, "c");
  const ZeltCardGameEngine::RuleList page{stop, marker};

  bench.registry->Execute(page, false);
  EXPECT_FALSE(bench.root->Card("c")->IsSeen) << "it fired and stopped the page";
  condition->Answer = false;
  bench.registry->Execute(page, false);
  EXPECT_TRUE(bench.root->Card("c")->IsSeen) << "its condition failed: the page went on";
}

}  // namespace
}  // namespace ZeltCardKeloGame::flowtest
