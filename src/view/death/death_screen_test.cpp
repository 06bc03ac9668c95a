// The game-over panel over a real core: its pages one after another, the statistics rows, the
// end of the saved game, and the new game.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/log_state.h"
#include "platform/button.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "transitions/screen_manager_behaviour.h"
#include "view/death/gameover_loader.h"
#include "view/death/in_app_review.h"
#include "view/flow/flow_test_support.h"
#include "view/flow/game_events.h"
#include "view/flow/game_manager.h"

namespace ZeltViewGraphics::testing {
namespace {

using ZeltUtility::LogLevel;

// A review flow that fails, as a dismissed or broken platform dialog may.
class FailingReview : public IInAppReview {
 public:
  ZeltUtility::Task<void> RequestReview() override {
    Journal().push_back("RequestReview");
    co_await ZeltUtility::NextFrame();
    throw std::runtime_error("the review service is unavailable");
  }
};

class GameoverTest : public FlowTest {
 protected:
  const std::string panel = "Screens/Death/Panels/Gameover/";

  GameoverTest() { SetInAppReview(&review); }
  ~GameoverTest() override { SetInAppReview(nullptr); }

  // The game scene, ready, with one answer played (so a save exists), then a game over.
  void ToGameover() {
    content.WriteScene("loading", json{{"objects", json::array()}});
    content.WriteScene("game", GameScene());
    engine.scenes().Load("game");
    ASSERT_TRUE(RunUntil([&] { return Get<GameManager>("Flow").ready(); }));
    Answer("0");
    Run(100);
    Answer("1");  // c2 back to c1
    Run(100);
    ASSERT_TRUE(std::filesystem::exists(data.root() / "data"));
    auto root = keeper().GetGameState();
    for (int i = 0; i < 3; ++i) root->RebootLog({"ai"})->NewEntry(std::nullopt, 0, false);
    root->RebootLog({"misc"})->NewEntry(std::nullopt, 0, false);
    Answer("2");
    ASSERT_TRUE(RunUntil([&] {
      return Get<ZeltTransitionEngine::ScreenManagerBehaviour>("Systems").screenManager.IsOn(
          "DeathScreen");
    }));
  }
  void Answer(const std::string& id) { ZeltEventSystem::GameEvents::current->CardAnswerConfirm(id); }
  Kelo::Platform::Button& Button(const std::string& path) {
    return Get<Kelo::Platform::Button>(panel + path);
  }
  std::string TextAt(const std::string& path) { return Get<Kelo::Platform::Text>(panel + path).text(); }

  FailingReview review;
};

TEST_F(GameoverTest, ThePagesFollowEachOtherAndTheNewGameStartsWhateverTheReviewSays) {
  ToGameover();
  Run(50);
  EXPECT_EQ(TextAt("Page/Description"), "The robot pulls the plug") << "the question, not the name";
  EXPECT_FALSE(std::filesystem::exists(data.root() / "data")) << "the saved game is over";
  EXPECT_TRUE(std::filesystem::exists(data.root() / "data_tmp")) << "its past history is kept";

  // 1.5 s after the save's end, which takes a few frames of file work.
  Run(1400);
  EXPECT_FALSE(Button("Page/Button").interactable());
  ASSERT_TRUE(RunUntil([&] { return Button("Page/Button").interactable(); }, 200));
  Button("Page/Button").Press();

  EXPECT_TRUE(Object(panel + "Stats").activeSelf());
  EXPECT_FALSE(Object(panel + "Page").activeSelf());

  // Statistics, then credits: each page's button 1.5 s after its page appeared.
  for (const std::string button : {"Stats/Button", "Credits/Button"}) {
    SCOPED_TRACE(button);
    Run(1490);
    EXPECT_FALSE(Button(button).interactable());
    Run(20);
    ASSERT_TRUE(Button(button).interactable());
    if (button != "Stats/Button") break;
    Button(button).Press();
    EXPECT_TRUE(Object(panel + "Credits").activeSelf());
    EXPECT_FALSE(Object(panel + "Stats").activeSelf());
  }

  Journal().clear();
  Button("Credits/Button").Press();
  Button("Credits/Button").Press();  // a second press starts nothing more
  ASSERT_TRUE(RunUntil([&] { return engine.scenes().active()->name() == "loading"; }, 2000))
      << "the game restarts at its first scene";
  EXPECT_EQ(Journal(), (std::vector<std::string>{"PlayReboot gameover off", "StopPlayLaw 1",
                                                 "RequestReview"}));
  EXPECT_EQ(keeper().getTableCard(), "c1") << "the game-over card was answered";
  EXPECT_TRUE(std::filesystem::exists(data.root() / "data")) << "the new match is saved";
  EXPECT_EQ(log.Count(LogLevel::Warning, "the review service is unavailable"), 1u);
}

TEST_F(GameoverTest, StatisticsShowOneRowPerReasonWithDeathsInTheirOrder) {
  ToGameover();
  Run(1600);
  Button("Page/Button").Press();
  Run(50);
  auto& loader = Get<GameoverLoader>("Screens/Death/Panels/Gameover");
  auto rows = [&] {
    std::vector<std::string> out;
    for (const auto& row : Object(panel + "Stats/Rows").children()) {
      if (row->destroyPending()) continue;
      std::vector<Kelo::Platform::Text*> fields;
      row->GetComponentsInChildren(fields, true);
      out.push_back(row->name() + ": " + fields.at(0)->text() + " " + fields.at(1)->text());
    }
    return out;
  };
  const std::vector<std::string> expected = {"ai: Automata 3", "misc: Other 1"};
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(TextAt("Stats/Total"), "4");
  EXPECT_EQ(TextAt("Stats/Law"), "Conservative");
  EXPECT_FALSE(Object(panel + "RowTemplate").activeSelf()) << "the template stays hidden";

  loader.LoadGameoverStatData();  // filled again: the rows are replaced, not added
  Run(20);
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(loader.rows().size(), 2u);
}

}  // namespace
}  // namespace ZeltViewGraphics::testing
