// The model's classes through the object-graph serialiser and deep copies: what is
// restored or cloned must dump the same and work the same.
#include <gtest/gtest.h>

#include <climits>

#include "engine/engine_classes.h"
#include "game/game_classes.h"
#include "game/kelo_cards.h"
#include "game/model_test_support.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame::testing {
namespace {

using ZeltCardGameEngine::DumpState;

// The lambda runs once, on the first call, and later calls return the same registry. Reading needs
// a class entry for the nodes met in the bytes, so the engine, log and task classes are registered
// next to the model's own.
const ZeltUtility::ClassRegistry& Registry() {
  static const ZeltUtility::ClassRegistry registry = [] {
    ZeltUtility::ClassRegistry r;
    ZeltCardGameEngine::RegisterEngineClasses(r);
    RegisterCoreGameClasses(r);
    RegisterLogClasses(r);  // the tree's logs and history
    RegisterModelClasses(r);
    RegisterTaskClasses(r);  // the missions the cards create
    return r;
  }();
  return registry;
}

// A tree in the middle of a match: every field of every model class away from its
// default.
ModelTree PlayedTree() {
  // The rate of ex goes from 50 to 45 before a transformer or an effect exists in the tree. The
  // save test starts its sum from that 45, so keep this change ahead of the additions below.
  ModelTree tree;
  auto ex = tree.Ex();
  ex->AlterRate(-5);
  ex->AddPrediction("0", 60);
  // A prediction without a value is still an entry, which must come back as a present key holding
  // nullopt, not as a missing key.
  ex->AddPrediction("1", std::nullopt);
  tree.root->Indicator("an")->Frozen = true;
  tree.AddTransformer("ex", 0.25f, "an");
  auto alter = tree.AddEffect<AlterEffectState>("ex", "alter");
  alter->Value = -3;
  alter->MinRounds = 2;
  alter->MaxRounds = 4;
  alter->MaxLevel = 3;
  alter->DisableEffects = {"balance"};
  alter->IsPositive = true;
  alter->AutoDisable = true;
  auto balance = tree.AddEffect<BalanceEffectState>("ex", "balance");
  balance->Tollerance = 15;
  // balance is enabled first because alter names it in DisableEffects: alter->Enable() then runs
  // after balance has had its turn.
  balance->Enable();
  alter->Enable();
  tree.AddEffect<FreezeEffectState>("an", "freeze");
  tree.AddEffect<SafeEffectState>("an", "safe");
  auto table = tree.root->CardTable();
  table->MaxFrozenDeckCards = 2;
  table->AddCardToDeck("a", 10);
  table->AddCardToDeck("b", 20);
  // Freezing a and then c uses both places that MaxFrozenDeckCards allows. The later card goes in
  // front, hence the order c, a that the save test expects.
  table->FreezeDeckCard("a");
  table->FreezeDeckCard("c");
  table->DealCard("c", "random");
  auto card = tree.root->Card("c");
  card->SetAsSeen();
  card->GivenResponses.Add("1");
  card->BlockedResponses.Add("0");
  tree.root->CardCollection({"quiz", "1"})->Add("q");
  auto hero = tree.root->Character("hero");
  hero->State = "calm";
  hero->SetStyle("s", false);
  hero->SetAsSeen();
  hero->SetStyle("t", true);
  // Tokens is built without a template, so the node k has to be set by hand before Token("k") can
  // be dereferenced on the next line.
  tree.root->Get("Tokens")->Set(Node<TokenState>("k"));
  tree.root->Token("k")->Value = "v";
  tree.root->TableCardRequest()->RequestData = "q";
  return tree;
}

// The dump is taken before writing, so one string checks both the restored tree and the untouched
// original. The later part then changes the restored tree, because equal dumps alone do not show
// that its nodes reach each other.
TEST(ModelGraph, StateTreeSurvivesASaveAndKeepsWorking) {
  ModelTree tree = PlayedTree();
  const auto before = DumpState(*tree.root);
  std::string bytes = ZeltUtility::WriteGraph(*tree.root);
  auto restored = StateAs<KeloRootState>(ZeltUtility::ReadGraph<GameState>(bytes, Registry()));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(DumpState(*restored), before);
  EXPECT_EQ(DumpState(*tree.root), before) << "writing changes nothing";

  auto ex = restored->Indicator("ex");
  ASSERT_NE(ex, nullptr);
  // Find has to yield an entry here, since its result is dereferenced; the entry itself holds no
  // value.
  EXPECT_EQ(*ex->Predictions.Find("1"), std::nullopt);
  EXPECT_EQ(restored->Effect("alter", "ex")->MinRounds, 2);
  auto table = restored->CardTable();
  EXPECT_EQ(std::vector<std::string>(table->FrozenDeckCards.begin(), table->FrozenDeckCards.end()),
            (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(StateAs<CharacterState>(restored->Get("Characters.hero"))->IsTemporaryStyle);

  // The restored tree is wired: transformers, logs and templates reach the right nodes.
  restored->Indicator("an")->Rate = 20;
  // With an at 20 the transformer adds 5, giving 51. One still bound to the original tree's an, at
  // 50, would add trunc(12.5) = 12 and end at 58, so the sum also shows which node is read.
  ex->TransformRate(1);  // 45 + 1 + trunc(0.25 x 1 x 20)
  EXPECT_EQ(ex->Rate, 51);
  EXPECT_EQ(restored->IndicatorLog("ex")->Records().back().Value, 51);
  EXPECT_EQ(tree.Ex()->Rate, 45);
  // PlayedTree never creates sage, so this lookup has to build it from the restored Characters
  // template and attach it to the restored root.
  auto sage = restored->Character("sage");
  ASSERT_NE(sage, nullptr);
  EXPECT_EQ(sage->RootState(), restored);
}

// Writes a pool holding four card classes, with fields moved off their defaults, and compares each
// card after reading. The quiz card sets both IsQuestion and IsSuccess, to check the two flags as
// data and not as a sensible card.
TEST(ModelGraph, CardsSurviveASaveWithoutTheirPool) {
  auto pool = std::make_shared<KeloCardPool>();
  // The tag is set before the mission card exists. The last checks expect it as the card's
  // Category and as its single entry in Tags.
  pool->SetMissionTag("task");
  auto quiz = std::make_shared<QuizCard>("q", pool.get());
  quiz->Acts = {1, 2};
  quiz->IsQuestion = true;
  quiz->IsSuccess = true;
  quiz->MaxDays = 30;
  auto mission = std::make_shared<MissionCard>("m", pool.get());
  mission->Missions = {"find"};
  mission->Character = "hero";
  auto reboot = std::make_shared<RebootCard>("r", pool.get());
  reboot->Indicator = "ex";
  reboot->IsOverflow = true;
  auto plain = std::make_shared<KeloGameCard>("c", pool.get());
  plain->BaseWeight = 7;
  plain->IsFreezable = false;
  for (const auto& card :
       std::vector<ZeltCardGameEngine::GameCardPtr>{quiz, mission, reboot, plain})
    pool->AddCard(card);

  auto restored = ZeltUtility::ReadGraph<KeloCardPool>(ZeltUtility::WriteGraph(*pool), Registry());
  EXPECT_EQ(restored->GetCardIDs(), pool->GetCardIDs());
  EXPECT_EQ(restored->MissionTag(), "task");
  for (const auto& id : pool->GetCardIDs()) {
    auto original = pool->GetCard(id);
    auto copy = restored->GetCard(id);
    ASSERT_NE(copy, nullptr) << id;
    // Comparing the addresses of the descriptors requires the very same class, so a mission card
    // restored as a plain KeloGameCard would fail here even if the shared properties matched.
    EXPECT_EQ(&copy->GetClassInfo(), &original->GetClassInfo()) << id;
    EXPECT_EQ(ZeltUtility::PropertiesToJson(*copy), ZeltUtility::PropertiesToJson(*original)) << id;
  }
  auto mission2 = std::dynamic_pointer_cast<MissionCard>(restored->GetCard("m"));
  EXPECT_EQ(mission2->Category, "task");
  EXPECT_EQ(mission2->Tags, std::vector<std::string>{"task"}) << "the category is not added twice";
}

// After the clone has proved equal, entries are added to containers in its nodes. A container
// shared by both trees would show the new entry in the original's dump, so the final comparison
// catches a shallow copy.
TEST(ModelGraph, DeepCopiesOwnTheirContainers) {
  ModelTree tree = PlayedTree();
  const auto before = DumpState(*tree.root);
  auto clone = StateAs<KeloRootState>(tree.root->DeepClone());
  EXPECT_EQ(DumpState(*clone), before);

  clone->Indicator("ex")->AddPrediction("2", 1);
  clone->Effect("alter", "ex")->DisableEffects.push_back("x");
  clone->CardTable()->AddCardToDeck("z", 1);
  clone->CardTable()->FreezeDeckCard("z");
  clone->Card("c")->GivenResponses.Add("2");
  clone->CardCollection({"quiz", "1"})->Add("z");
  clone->Character("hero")->SeenStyles.Add("z");
  EXPECT_EQ(DumpState(*tree.root), before);
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
