#include "view/card/dice_roll_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "view/card/beacon_controller.h"
#include "view/card/card_test_support.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Vec2;
using nlohmann::json;
using Testing::MakeModel;

json DiceObjects() {
  const json controller = {
      {"parameters", {{"Idle", "trigger"}, {"Roll", "trigger"}, {"Hide", "trigger"}}},
      {"layers", json::array({{{"name", "Base"}, {"default", "Idle"}, {"states", json::array({{{"name", "Idle"}}})}}})}};
  return json::array(
      {{{"name", "PlayButton"}},
       {{"name", "Dice"},
        {"components", json::array({{{"type", "Animator"}, {"controller", controller}},
                                    {{"type", "DiceRollController"},
                                     {"cardDragController", "Card"},
                                     {"backgroundLayerActionHandler", "Menu"},
                                     {"diceRollBtn", "Dice/RollButton"},
                                     {"cardPlayBtnObj", "PlayButton"},
                                     {"cardTextWrapper", "Texts"},
                                     {"diceNumberField", "Dice/Number"},
                                     {"dieObject", "Dice/Die"}}})},
        {"children", json::array({{{"name", "Die"}, {"active", false}},
                                  {{"name", "RollButton"}, {"active", false}},
                                  Testing::TextObject("Number")})}}});
}

class DiceRollControllerTest : public ::testing::Test, public Testing::CardSceneFixture {
 protected:
  DiceRollControllerTest() : CardSceneFixture(DiceObjects()) {
    dice = scene->Find("Dice")->GetComponent<DiceRollController>();
  }
  void DealDiceCard() {
    Deal(MakeModel({"0", "1", "2", "3", "4", "5"}, {"dice"}));
    Play(1200);
    dice->StartDice();
    Play(600);
  }
  bool Shown(const char* path) { return scene->Find(path)->activeSelf(); }

  DiceRollController* dice = nullptr;
};

TEST_F(DiceRollControllerTest, EachDrawIsAnsweredByTheScriptedDragTowardsItsCorner) {
  struct Case {
    int draw;
    std::string response;
    int corner;
  };
  const Case cases[] = {{0, "0", 0}, {1, "1", 1}, {2, "2", 2}, {3, "3", 3}, {5, "5", 3}};
  for (const Case& c : cases) {
    announced.clear();
    DealDiceCard();
    EXPECT_TRUE(Shown("Dice/Die"));
    EXPECT_TRUE(Shown("Dice/RollButton"));
    EXPECT_FALSE(Shown("PlayButton"));
    dice->RollDice();
    EXPECT_FALSE(Shown("Dice/RollButton"));
    EXPECT_FALSE(Shown("Texts"));
    // The roll animation's events, with the draw fixed.
    dice->ShowRandomNumber();
    EXPECT_EQ(dice->diceNumberField->text(), std::to_string(dice->randomNumber + 1));
    EXPECT_TRUE(Shown("Dice/Number"));
    dice->randomNumber = c.draw;
    dice->HideCard();
    dice->HideDice();
    EXPECT_FALSE(Shown("Dice/Die"));
    EXPECT_TRUE(card->isInSimulationMode);
    EXPECT_TRUE(card->beaconControllers[c.corner]->active());

    Play(320);  // the scripted drag lasts 0.3 s
    ASSERT_EQ(announced.size(), 1u) << c.draw;
    EXPECT_EQ(announced[0].substr(0, announced[0].find(' ')), c.response);
    const ScriptedDrag drag = ScriptedDragOf(c.draw);
    EXPECT_NEAR(card->sentDisplacement.x, drag.release.x - drag.down.x, 1e-4);
    EXPECT_NEAR(card->sentDisplacement.y, drag.release.y - drag.down.y, 1e-4);
    EXPECT_FALSE(card->cardDragEnabled);

    Play(1100);
    EXPECT_FALSE(card->isInSimulationMode);
    EXPECT_TRUE(card->cardDragEnabled);
    EXPECT_TRUE(Shown("Texts"));
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_FALSE(dice->diceInAction);
    EXPECT_EQ(announced.size(), 1u);
  }
  EXPECT_EQ(ScriptedDragOf(0).down, (Vec2{-5, 6}));
  EXPECT_EQ(ScriptedDragOf(0).release, (Vec2{-14, 36}));
  EXPECT_EQ(ScriptedDragOf(5).release, (Vec2{-14, -36}));
}

TEST_F(DiceRollControllerTest, TheMenuHidesTheDieOnlyBeforeTheRoll) {
  DealDiceCard();
  dice->ToggleDice("hide");
  EXPECT_TRUE(Shown("PlayButton"));
  dice->ToggleDice("show");
  EXPECT_FALSE(Shown("PlayButton"));

  dice->RollDice();
  dice->ToggleDice("hide");
  EXPECT_FALSE(Shown("PlayButton")) << "ignored after the roll";
}

TEST(DiceSeedTest, ASeedMakesTheDrawsRepeat) {
  DiceRollController::SetSeed(1234);
  DiceRollController first, second;
  DiceRollController::ClearSeed();
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) {
    a.push_back(std::uniform_int_distribution<int>(0, 5)(first.rnd));
    b.push_back(std::uniform_int_distribution<int>(0, 5)(second.rnd));
  }
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace ZeltViewGraphics
