#include "game/kelo_cards.h"

#include <gtest/gtest.h>

#include "game/model_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;
using ZeltUtility::ConstructArgs;
using ZeltUtility::Json;

template <class Card>
std::shared_ptr<Card> Create(const std::string& id, ZeltUtility::Reflectable* pool) {
  return std::dynamic_pointer_cast<Card>(
      Card::StaticClassInfo().Create(ConstructArgs{id, "", pool}));
}

TEST(KeloCardPoolTags, CategoriesComeFromThePoolsTags) {
  KeloCardPool pool;
  EXPECT_FALSE(pool.Tags.Contains(KeloCardPool::Tag::Mission));
  EXPECT_EQ(pool.MissionTag(), "mission");
  EXPECT_EQ(*pool.Tags.Find(KeloCardPool::Tag::Mission), "mission") << "reading stores the default";
  pool.SetQuizTag("question");

  auto mission = Create<MissionCard>("m", &pool);
  auto quiz = Create<QuizCard>("q", &pool);
  auto reboot = Create<RebootCard>("r", &pool);
  EXPECT_EQ(mission->Category, "mission");
  EXPECT_EQ(quiz->Category, "question");
  EXPECT_EQ(reboot->Category, "reboot");
  EXPECT_EQ(quiz->Tags, Strings{"question"}) << "the category is also a tag";

  auto plain = Create<KeloGameCard>("c", &pool);
  EXPECT_EQ(plain->Category, "");
  EXPECT_TRUE(plain->Tags.empty());
  EXPECT_EQ(plain->BaseWeight, 100);
  EXPECT_TRUE(plain->IsFreezable);
  EXPECT_EQ(plain->MinDays, std::nullopt);

  auto restored = Create<QuizCard>("q", nullptr);
  EXPECT_EQ(restored->Category, "")
      << "a card restored from a saved graph gets its category from the data";
  ZeltCardGameEngine::CardPool foreign;
  EXPECT_THROW(Create<RebootCard>("r", &foreign), ZeltUtility::ConfigError);
  EXPECT_NE(Create<KeloGameCard>("c", &foreign), nullptr) << "a plain card reads no tags";
}

TEST(KeloCardVisits, SpecialCardsFileThemselvesAndCreateWhatTheyReferTo) {
  ModelTree tree;
  KeloCardPool pool;
  auto quiz = Create<QuizCard>("q1", &pool);
  quiz->Acts = {1, 2};
  quiz->Character = "sage";
  auto reboot = Create<RebootCard>("r1", &pool);
  auto mission = Create<MissionCard>("m1", &pool);
  mission->Missions = {"find", "keep"};
  for (int round = 0; round < 2; ++round) {
    quiz->VisitGameState(*tree.root);
    reboot->VisitGameState(*tree.root);
    mission->VisitGameState(*tree.root);
  }
  EXPECT_EQ(tree.root->CardCollection({"quiz", "1"})->Cards.Items(), Strings{"q1"});
  EXPECT_EQ(tree.root->CardCollection({"quiz", "2"})->Cards.Items(), Strings{"q1"});
  EXPECT_EQ(tree.root->CardCollection({"reboot"})->Cards.Items(), Strings{"r1"});
  EXPECT_NE(tree.root->Characters()->Children().Find("sage"), nullptr);
  EXPECT_NE(tree.root->Characters()->Children().Find(""), nullptr)
      << "a card without character visits \"\"";
  auto missions = tree.root->Get("Tasks.Missions");
  EXPECT_EQ(missions->Count(), 2);
  EXPECT_NE(missions->Children().Find("keep"), nullptr);

  tree.root->Get("CardCollections")->SetAutoChild(nullptr);
  pool.SetRebootTag("elsewhere");
  EXPECT_THROW(Create<RebootCard>("r2", &pool)->VisitGameState(*tree.root),
               ZeltUtility::ConfigError)
      << "no collection for the category";
  pool.SetQuizTag("trivia");
  auto lost = Create<QuizCard>("q2", &pool);
  lost->Acts = {1};
  EXPECT_THROW(lost->VisitGameState(*tree.root), ZeltUtility::ConfigError);
}

TEST(KeloCardFlags, IsFailureAndIsUnderflowMirrorTheirPartners) {
  KeloCardPool pool;
  auto quiz = Create<QuizCard>("q", &pool);
  auto reboot = Create<RebootCard>("r", &pool);
  EXPECT_TRUE(quiz->IsFailure());
  EXPECT_TRUE(reboot->IsUnderflow());
  ZeltUtility::PopulateProperties(*quiz, Json{{"IsFailure", true}}, "q");
  EXPECT_FALSE(quiz->IsSuccess);
  ZeltUtility::PopulateProperties(*quiz, Json{{"isfailure", false}}, "q");
  EXPECT_TRUE(quiz->IsSuccess);
  ZeltUtility::PopulateProperties(*reboot, Json{{"IsUnderflow", false}, {"Indicator", "ex"}}, "r");
  EXPECT_TRUE(reboot->IsOverflow);
  Json dumped = ZeltUtility::PropertiesToJson(*reboot);
  EXPECT_EQ(dumped["IsUnderflow"], false);
  EXPECT_EQ(dumped["Indicator"], "ex");
  EXPECT_EQ(dumped["Category"], "reboot");

  ZeltUtility::PopulateProperties(*quiz, Json{{"Category", "other"}, {"Acts", {3}}, {"MaxDays", 9}},
                                  "q");
  EXPECT_EQ(quiz->Category, "quiz") << "the category is not configurable";
  EXPECT_EQ(quiz->Acts, std::vector<int>{3});
  EXPECT_EQ(quiz->MaxDays, 9);
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
