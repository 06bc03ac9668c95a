// The law button's notification and balance, and the law screen's balance, over a real game
// state: the beacon that survives a restart, the level shown without its motion when the button
// is enabled, and the screen's balance restored instead of played twice.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "view/board/balance_animation_manager.h"
#include "view/board/board_test_support.h"
#include "view/board/law_btn_balance_animation_manager.h"
#include "view/board/law_levels.h"

namespace ZeltViewGraphics {
namespace {

using BoardTesting::BoardFixture;
using Kelo::Platform::Animator;

// The button is looked up on each call because StartEngine builds a new scene, and a reference
// kept from before it would belong to the old one. Animator layer 0 shows the level's balance,
// layer 1 whether the tab is active.
class LawBalanceTest : public BoardFixture {
 protected:
  LawBtnBalanceAnimationManager& Button() { return Get<LawBtnBalanceAnimationManager>("UI/LawButton"); }
  std::string ButtonState(int layer = 0) { return Get<Animator>("UI/LawButton").GetCurrentState(layer).state; }
  bool BeaconShown() { return Object("UI/LawButton/Notification").activeSelf(); }
  void SetLaw(int level) { Root().Indicator("law")->Rate = level; }
};

TEST_F(LawBalanceTest, TriggerNamesByLevel) {
  const std::vector<std::pair<int, std::string>> cases = {
      {-2, "VB 2"}, {-1, "VB 1"}, {0, "NEUTRO"}, {1, "HM 1"}, {2, "HM 2"}};
  for (const auto& [level, trigger] : cases) EXPECT_EQ(BalanceTrigger(level), trigger);
  EXPECT_EQ(InactiveBalanceTrigger(-2), "VB 2 INACT");
  EXPECT_EQ(InactiveBalanceTrigger(-1), "VB 1 INACT");
  // Level 0 has no inactive trigger. The empty string tells the button to set nothing when it is
  // enabled.
  EXPECT_EQ(InactiveBalanceTrigger(0), "");
  EXPECT_EQ(InactiveBalanceTrigger(1), "HM 1 INACT");
  EXPECT_EQ(InactiveBalanceTrigger(2), "HM 2 INACT");
}

TEST_F(LawBalanceTest, ALawChangeLightsTheBeaconAcrossARestartUntilTheCityIsSeen) {
  EXPECT_FALSE(BeaconShown()) << "no notification stored";
  EXPECT_TRUE(Button().balanceEnabled());
  EXPECT_EQ(ButtonState(), "Level 0") << "level 0 has no inactive trigger";

  // The button compares each card's level with the one it last showed, so a card without a law
  // change must not light the beacon.
  NewCard();
  EXPECT_FALSE(BeaconShown()) << "the level did not change";

  SetLaw(-1);
  NewCard(0.1);
  EXPECT_TRUE(BeaconShown());
  EXPECT_EQ(Get<Animator>("UI/LawButton/Notification").GetCurrentState().state, "Ping") << "Notifica";
  EXPECT_EQ(ButtonState(), "VB 1");
  EXPECT_EQ(Button().triggerIndexes(), std::vector<int>{-1});
  // The exact list also proves that the earlier card, which changed nothing, played no sound.
  EXPECT_EQ(audio.calls, std::vector<std::string>{"play notification"});
  EXPECT_EQ(preferences.GetInt("law_notification_on"), 1);

  // A restart: a new scene reads the preference from its file.
  ZeltUtility::Preferences reread{preferences.File()};
  EXPECT_EQ(reread.GetInt("law_notification_on"), 1) << "written to disk";
  StartEngine();
  Run(0.1);
  EXPECT_TRUE(BeaconShown());
  // After the restart the level is the starting point, not a change: the inactive trigger is used,
  // while the beacon comes from the preference.
  EXPECT_EQ(ButtonState(), "VB 1 INACT") << "the level, without the change's motion";

  Button().DeactivateNotification();
  EXPECT_FALSE(BeaconShown());
  EXPECT_EQ(ZeltUtility::Preferences(preferences.File()).GetInt("law_notification_on"), 0);
  StartEngine();
  EXPECT_FALSE(BeaconShown());
}

TEST_F(LawBalanceTest, TheButtonWaitsForTheCoreTheSceneFlowConnectsLater) {
  // A keeper without core attributes is installed before the engine starts, which keeps the
  // button's sequence waiting frame after frame.
  ZeltController::CoreKeeper::SetInstance(std::make_shared<ZeltController::CoreKeeper>(saves));
  StartEngine();
  Run(0.2);
  EXPECT_FALSE(Button().balanceEnabled()) << "no core yet";
  // Once the core is connected, the waiting sequence reads level 0 as its baseline, so the later
  // change to 1 is recognised as one.
  Keeper().SetCoreAttributes(service, service->GameState());
  Run(0.1);
  EXPECT_TRUE(Button().balanceEnabled());
  SetLaw(1);
  NewCard(0.1);
  EXPECT_TRUE(BeaconShown());
  EXPECT_EQ(ButtonState(), "HM 1");
}

TEST_F(LawBalanceTest, TheButtonFollowsTheActiveTab) {
  Button().ToggleBtnStaus(true);
  Run(0.05);
  EXPECT_EQ(ButtonState(1), "On");
  Button().ToggleBtnStaus(false);
  Run(0.05);
  EXPECT_EQ(ButtonState(1), "Off");
}

TEST_F(LawBalanceTest, TheScreenBalanceIsRestoredRatherThanPlayedTwice) {
  auto& balance = Get<BalanceAnimationManager>("UI/LawBalance");
  auto& animator = Get<Animator>("UI/LawBalance");
  Run(0.1);
  EXPECT_EQ(animator.GetCurrentState().state, "NEUTRO") << "the first showing plays the level";
  EXPECT_TRUE(balance.newBalanceAnimationPlayed());

  // A change that arrives while the screen is showing only clears the played flag. The motion to
  // "HM 2" is checked after the object has been switched off and on again.
  SetLaw(2);
  NewCard(0.1);
  EXPECT_FALSE(balance.newBalanceAnimationPlayed()) << "the change is remembered for the next showing";
  Object("UI/LawBalance").SetActive(false);
  Object("UI/LawBalance").SetActive(true);
  Run(0.5);
  EXPECT_EQ(animator.GetCurrentState().state, "HM 2");

  // Shown again without a change: the saved state at its saved time, no new move.
  Object("UI/LawBalance").SetActive(false);
  // The state is saved when the object is deactivated, so the saved time has to be read before it
  // is activated again.
  EXPECT_EQ(balance.savedState().state, "HM 2");
  const float saved = balance.savedState().normalizedTime;
  Object("UI/LawBalance").SetActive(true);
  Tick();
  Tick();
  EXPECT_EQ(animator.GetCurrentState().state, "HM 2");
  // Playback goes on from the saved time. A motion started afresh would report a smaller one.
  EXPECT_GE(animator.GetCurrentState().normalizedTime, saved);
  EXPECT_TRUE(balance.newBalanceAnimationPlayed());
}

}  // namespace
}  // namespace ZeltViewGraphics
