// The indicator board over a real game state: bars from the rates, the icons and their fading,
// the move triggers, the preview of a held response and the oracle, and the law chip.
#include "view/board/indicator_switch_board.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/image.h"
#include "runtime/log.h"
#include "view/board/board_test_support.h"

namespace ZeltViewGraphics {
namespace {

using BoardTesting::BoardFixture;
using Kelo::Platform::Animator;
using Kelo::Platform::Image;

// Each accessor looks its object up again from a path built on the force's code. A bar's Animator
// is read on two layers: layer 0 holds the move state and layer 1 the preview state, so a test can
// check one without the other.
class IndicatorSwitchBoardTest : public BoardFixture {
 protected:
  Image& EffectIcon(const std::string& code) { return Get<Image>(Column(code) + "/" + code + "_effect"); }
  Image& SafeIcon(const std::string& code) { return Get<Image>(Column(code) + "/" + code + "_safe"); }
  bool Shown(const std::string& path) { return Object(path).activeSelf(); }
  float FillWidth(const std::string& code) { return Object(BarPath(code)).rect().size.x; }
  std::string Preview(const std::string& code) { return Bar(code).GetCurrentState(1).state; }
  std::string Move(const std::string& code) { return Bar(code).GetCurrentState(0).state; }
  Animator& Oracle() { return Get<Animator>("UI/Indicators/ai_oracle"); }
};

TEST_F(IndicatorSwitchBoardTest, BarsFollowTheRates) {
  // Worked through BarValue: (100 - 37) / -5 = -12.6. The empty gauge is -20 and the full one 0.
  EXPECT_FLOAT_EQ(IndicatorSwitchBoard::BarValue(37), -12.6f);
  EXPECT_FLOAT_EQ(IndicatorSwitchBoard::BarValue(100), 0.0f);
  EXPECT_FLOAT_EQ(IndicatorSwitchBoard::BarValue(0), -20.0f);

  SetRate("ex", 37);
  SetRate("an", 0);
  SetRate("ai", 100);
  Initialize();
  EXPECT_FLOAT_EQ(Board().BarY("ex"), -12.6f);
  // The bar value turns back into a width as 288 * (1 - 12.6 / 20) = 288 * 0.37 = 106.56 px.
  EXPECT_NEAR(FillWidth("ex"), 288 * 0.37, 0.01) << "the gauge's fill is the rate's share of 288 px";
  EXPECT_FLOAT_EQ(FillWidth("an"), 0);
  EXPECT_FLOAT_EQ(FillWidth("ai"), 288);
  EXPECT_EQ(Board().ShownRate("ex"), 37);

  // The first refresh places the bars without a move.
  SetRate("ex", 60);
  NewCard();
  EXPECT_EQ(Move("ex"), "Rest");
  EXPECT_EQ(Board().ShownRate("ex"), 60);

  // Later ones move them over 0.4 s, the move's look held 0.6 s more.
  SetRate("ex", 40);
  SetRate("ai", 90);
  // The event is raised directly and the frames are stepped by hand, because the bars start one
  // frame after the icons and the next check must fall while the move is still under way.
  ZeltEventSystem::GameEvents::current->NewCardDraw();
  Tick();  // the icons' frame
  Tick();
  EXPECT_EQ(Board().ShownRate("ex"), 40) << "the target while it moves";
  // Halfway through the 0.4 s move, the width has to lie strictly between the old 172.8 px and the
  // new 115.2 px.
  Run(0.2);
  EXPECT_GT(FillWidth("ex"), 288 * 0.40f);
  EXPECT_LT(FillWidth("ex"), 288 * 0.60f);
  EXPECT_EQ(Move("ex"), "Decrease");
  EXPECT_EQ(Move("ai"), "Decrease");
  EXPECT_EQ(Move("an"), "Rest") << "an did not move";
  // About 0.5 s in, the movement is over but the look, which lasts until 0.4 + 0.6 = 1.0 s, is
  // not. The next run passes that end.
  Run(0.3);
  EXPECT_NEAR(FillWidth("ex"), 288 * 0.40, 0.01);
  EXPECT_EQ(Move("ex"), "Decrease") << "the look lasts after the movement";
  Run(0.7);
  EXPECT_NE(Move("ex"), "Decrease") << "DecreaseOff";
  SetRate("ex", 45);
  NewCard(0.1);
  EXPECT_EQ(Move("ex"), "Increase");
}

// Two refreshes are needed: the first records ex as safe, the second finds the protection gone and
// the rate lower at the same time. The force an falls in that same refresh as the control case.
TEST_F(IndicatorSwitchBoardTest, TheSafeEffectEndingWhileTheRateFallsIsANeutralMove) {
  SetEffect("ex", "safe", 2);
  SetRate("ex", 80);
  Initialize();
  NewCard();
  SetEffect("ex", "safe", 0);
  SetRate("ex", 50);
  SetRate("an", 30);
  NewCard(0.1);
  EXPECT_EQ(Move("ex"), "NeutralMove");
  EXPECT_EQ(Move("an"), "Decrease") << "a force that was not safe";
  // Either outcome passes: the icon is inactive, or it is still active but faded to zero alpha.
  EXPECT_FALSE(SafeIcon("ex").gameObject().activeSelf() && SafeIcon("ex").color.a > 0)
      << "the safe icon's end";
}

TEST_F(IndicatorSwitchBoardTest, EffectIconsShowTheFirstEffectFadedByRoundsLeft) {
  Initialize();
  NewCard();
  struct Case {
    std::string effects;  // enabled on ex, with their rounds
    std::string sprite;
    Kelo::Platform::Color color;
    float alpha;
  };
  const auto& board = Board();
  // Expected alphas are entries of alphaValues over 255, indexed by rounds left: 3 rounds give 120
  // / 255, about 0.47. Seven rounds lie beyond the table's last index, 5.
  const std::vector<Case> cases = {
      {"inc:3", "effect_inc", board.incrementColor, 120 / 255.0f},
      {"inc:7", "effect_inc", board.incrementColor, 1.0f},  // more than 5 rounds: left as it is
      {"dec:1", "effect_dec", board.decrementColor, 20 / 255.0f},
      {"freeze:5", "effect_freeze", board.defaultColor, 220 / 255.0f},
      {"inc:4 freeze:2", "effect_inc", board.incrementColor, 170 / 255.0f},  // "inc" comes first
  };
  for (const auto& c : cases) {
    // Clearing all three effects and refreshing between cases keeps one case from leaking into the
    // next. A leftover "inc" would outrank the "dec" under test.
    for (const char* e : {"inc", "dec", "freeze"}) SetEffect("ex", e, 0);
    NewCard(0.1);  // none: the previous effect ends
    // Items are split at spaces and then at the colon, so "inc:4 freeze:2" enables inc for 4
    // rounds and freeze for 2.
    std::istringstream in(c.effects);
    for (std::string item; in >> item;)
      SetEffect("ex", item.substr(0, item.find(':')), std::stoi(item.substr(item.find(':') + 1)));
    NewCard(0.5);
    SCOPED_TRACE(c.effects);
    Image& icon = EffectIcon("ex");
    EXPECT_TRUE(icon.gameObject().activeSelf());
    EXPECT_EQ(icon.sprite(), "scenes/art/board/" + c.sprite + ".svg");
    EXPECT_FLOAT_EQ(icon.color.r, c.color.r);
    EXPECT_FLOAT_EQ(icon.color.g, c.color.g);
    EXPECT_NEAR(icon.color.a, c.alpha, 1e-5);
    // The expected effect is the text before the first colon, so a case with several effects has
    // to list the winning one first.
    EXPECT_EQ(board.EnabledEffect("ex"), c.effects.substr(0, c.effects.find(':')));
  }
  // The effect ends: the icon fades out instead of vanishing.
  for (const char* e : {"inc", "dec", "freeze"}) SetEffect("ex", e, 0);
  // The first refresh without an effect still sees the previous one, so the icon stays active at
  // alpha 0. The second finds none before or now and deactivates it.
  NewCard(0.1);
  EXPECT_TRUE(EffectIcon("ex").gameObject().activeSelf());
  EXPECT_FLOAT_EQ(EffectIcon("ex").color.a, 0);
  NewCard(0.1);
  EXPECT_FALSE(EffectIcon("ex").gameObject().activeSelf()) << "no effect, before or now";
  EXPECT_EQ(board.EnabledEffect("ex"), std::nullopt);
}

// Initialize reads the effects already running, so the first refresh sees no change and the icon
// goes straight to "Idle".
TEST_F(IndicatorSwitchBoardTest, AnEffectAlreadyOnAtStartShowsWithoutItsStartAnimation) {
  SetEffect("an", "dec", 9);
  SetEffect("ai", "safe", 3);
  Initialize();
  EXPECT_FALSE(EffectIcon("an").gameObject().activeSelf()) << "Initialize hides the icons";
  NewCard();
  EXPECT_TRUE(EffectIcon("an").gameObject().activeSelf());
  EXPECT_EQ(Get<Animator>(Column("an") + "/an_effect").GetCurrentState().state, "Idle");
  EXPECT_TRUE(SafeIcon("ai").gameObject().activeSelf());
  EXPECT_NEAR(SafeIcon("ai").color.a, 120 / 255.0f, 1e-5);

  // This effect begins after the first refresh, so it does count as a change. The short run
  // catches the start state.
  SetEffect("ex", "inc", 9);
  NewCard(0.05);
  EXPECT_EQ(Get<Animator>(Column("ex") + "/ex_effect").GetCurrentState().state, "RedOn");
}

TEST_F(IndicatorSwitchBoardTest, PreviewAtLevelOneMarksTheForcesTheResponseMoves) {
  SetRate("ex", 50);
  // A prediction is keyed by the response position as text and holds the rate the force would
  // reach. Position "0" names ex and an, position "1" only ex, and nothing names ai.
  Predict("ex", "0", 60);
  Predict("an", "0", std::nullopt);  // moved, no value known
  Predict("ex", "1", 40);
  Initialize();
  NewCard();

  // No prediction effect: nothing happens.
  Board().EnablePredictions(0);
  Run(0.1);
  EXPECT_EQ(Preview("ex"), "Hidden");
  EXPECT_FALSE(Oracle().GetBool("LOOP"));

  SetPrediction(1);
  NewCard();
  Board().EnablePredictions(0);
  Run(0.1);
  // The predicted 60 is above the current 50, yet level 1 shows "Neutral": it tells which forces
  // move, not in which direction.
  EXPECT_EQ(Preview("ex"), "Neutral");
  EXPECT_EQ(Preview("an"), "Neutral");
  EXPECT_EQ(Preview("ai"), "Hidden") << "\"Normal\" on a force the response leaves alone";
  EXPECT_TRUE(Object(Column("ex") + "/Preview").activeSelf());
  EXPECT_TRUE(Oracle().GetBool("LOOP"));

  // Asking for a position without predictions must also undo the preview of position 0 and stop
  // the oracle's loop.
  Board().EnablePredictions(2);  // a corner no force's prediction names
  Run(0.1);
  EXPECT_EQ(Preview("ex"), "Hidden");
  EXPECT_FALSE(Oracle().GetBool("LOOP"));

  Board().EnablePredictions(1);
  Run(0.1);
  Board().DisablePredictions("release");
  Run(0.1);
  EXPECT_EQ(Preview("ex"), "Hidden");
  EXPECT_FALSE(Object(Column("ex") + "/Preview").activeSelf());
  EXPECT_FALSE(Oracle().GetBool("LOOP"));

  Board().EnablePredictions(1);
  Run(0.1);
  // Unlike "release" above, this operation leaves the preview standing. It is the rate change from
  // 50 to 40, picked up by the next refresh, that replaces it with a move.
  Board().DisablePredictions("new_card");
  Run(0.1);
  EXPECT_EQ(Preview("ex"), "Neutral") << "a new card leaves the bars to the refresh";
  SetRate("ex", 40);
  NewCard(0.1);
  EXPECT_EQ(Preview("ex"), "Hidden") << "the refresh's move ends the preview";
  EXPECT_EQ(Move("ex"), "Decrease");
}

TEST_F(IndicatorSwitchBoardTest, PreviewAtLevelTwoTellsRiseFromFall) {
  SetRate("ex", 50);
  SetRate("an", 50);
  SetRate("ai", 50);
  // All three forces stand at 50, so 70 is a rise and shows "Bonus", while 50 is not above 50 and
  // shows "Malus".
  Predict("ex", "0", 70);
  Predict("an", "0", 50);  // equal: it will not rise
  Predict("ai", "0", -1);
  // The key stays but its value is emptied, so ai still counts as moved while there is no number
  // to compare with its rate.
  Root().Indicator("ai")->Predictions.Set("0", std::nullopt);
  SetPrediction(2);
  Initialize();
  NewCard();
  Board().EnablePredictions(0);
  Run(0.1);
  EXPECT_EQ(Preview("ex"), "Bonus");
  EXPECT_EQ(Preview("an"), "Malus");
  EXPECT_EQ(Preview("ai"), "Neutral") << "no predicted value";
  EXPECT_EQ(Get<Image>(Column("ex") + "/Preview").sprite(), "scenes/art/board/preview_up.svg");
  EXPECT_EQ(Get<Image>(Column("an") + "/Preview").sprite(), "scenes/art/board/preview_down.svg");
}

TEST_F(IndicatorSwitchBoardTest, TheOracleFollowsThePredictionLevel) {
  Initialize();
  NewCard();
  EXPECT_EQ(Oracle().GetCurrentState().state, "Off");
  EXPECT_EQ(Board().enabledPredEffectName(), std::nullopt);

  SetPrediction(1);
  NewCard(0.1);
  EXPECT_EQ(Oracle().GetCurrentState().state, "On");
  EXPECT_EQ(Board().enabledPredEffectName(), "pred1");

  SetPrediction(0);
  NewCard(0.1);
  EXPECT_EQ(Oracle().GetCurrentState().state, "Off") << "IDLE";
  EXPECT_EQ(Board().enabledPredEffectName(), std::nullopt);

  // The name only changes together with a trigger. Level 3 has none, so the stored name stays
  // empty from the step before and the oracle stays off.
  SetPrediction(3);
  NewCard(0.1);
  EXPECT_EQ(Oracle().GetCurrentState().state, "Off") << "no trigger for level 3";
  EXPECT_EQ(Board().enabledPredEffectName(), std::nullopt) << "and the name is kept";

  // The stored name is still empty here, so level 2 counts as a change and fires its trigger.
  SetPrediction(2);
  NewCard(0.1);
  EXPECT_EQ(Oracle().GetCurrentState().state, "On");
  Board().ToggleOracleIcon(false);  // unchanged: nothing
  Board().ToggleOracleIcon(true);   // forced: the level's trigger again
  Run(0.05);
  EXPECT_EQ(Oracle().GetCurrentState().state, "On");
}

TEST_F(IndicatorSwitchBoardTest, TheLawChipShowsTheLevelAndTheNearestOneOutsideTheRange) {
  ZeltUtility::LogCapture capture;
  Root().Indicator("law")->Rate = -1;
  Initialize();
  NewCard();
  EXPECT_EQ(Board().ShownLawLevel(), -1);
  // The ring stands at level -1, one pip of 32 px left of level 0, so adding 32 gives the base
  // that the later positions are measured from.
  const float base = Object("UI/Indicators/LawRing").transform.position.x + 32;  // level 0's pip
  Root().Indicator("law")->Rate = 2;
  NewCard(0.1);
  // The slide from base - 32 to base + 64 takes 0.35 s. At 0.1 s it is still short of its end, and
  // the next run passes it.
  EXPECT_LT(Object("UI/Indicators/LawRing").transform.position.x, base + 64) << "it slides";
  Run(0.4);
  EXPECT_FLOAT_EQ(Object("UI/Indicators/LawRing").transform.position.x, base + 64);
  // No warning so far proves that the one counted below comes from the level outside the range.
  EXPECT_EQ(capture.Count(ZeltUtility::LogLevel::Warning), 0u);

  // Level 7 is shown as 2, the top of the range -2..2. It must be logged as a warning and not as
  // an error.
  Root().Indicator("law")->Rate = 7;
  NewCard();
  EXPECT_EQ(Board().ShownLawLevel(), 2) << "the nearest level";
  EXPECT_GE(capture.Count(ZeltUtility::LogLevel::Warning), 1u);
  EXPECT_EQ(capture.Count(ZeltUtility::LogLevel::Error), 0u);
}

TEST_F(IndicatorSwitchBoardTest, ResetPlacesTheBarsAndHidesTheIcons) {
  SetEffect("ex", "inc", 4);
  Initialize();
  NewCard();
  ASSERT_TRUE(EffectIcon("ex").gameObject().activeSelf());
  SetRate("ex", 10);
  // No new card and no frame follow this call, so the reset has to place the bars at once: 10 % of
  // 288 px is 28.8. The icon goes even though its effect still has rounds left.
  Board().ResetIndicatorSwitchBoard();
  EXPECT_FALSE(EffectIcon("ex").gameObject().activeSelf());
  EXPECT_NEAR(FillWidth("ex"), 28.8, 0.01);
}

// The rate is moved to 10 before the card is drawn, so a refresh that wrongly ran would show up as
// a changed fill width.
TEST_F(IndicatorSwitchBoardTest, NothingHappensBeforeInitialize) {
  SetRate("ex", 10);
  const float width = FillWidth("ex");
  NewCard();
  EXPECT_FALSE(Board().initialized());
  EXPECT_FLOAT_EQ(FillWidth("ex"), width);
}

}  // namespace
}  // namespace ZeltViewGraphics
