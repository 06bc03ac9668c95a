#include "view/card/card_drag_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/log.h"
#include "transitions/input_manager.h"
#include "view/card/beacon_controller.h"
#include "view/card/card_test_support.h"
#include "view/contains.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Vec2;
using Testing::CardSceneFixture;
using Testing::Log;
using Testing::MakeModel;

constexpr Vec2 kCentre{0, -12};  // the card's rest position, where it is picked up

TEST(SwipeTimingTest, ThePullBeforeAFastReleaseSetsHowLongAndHowFarTheCardGoesOn) {
  struct Case {
    float strength, waitingTime, multiplier;
  };
  const Case cases[] = {
      {0.8f, 0.405f, 4.4f},   // any pull of 0 or more: c = 0.3
      {0.0f, 0.405f, 4.4f},
      {-0.005f, 0.3f, 3.0f},  // just below 0: c = 1
      {-0.15f, 0.3737f, 3.983f},
      {-0.3f, 0.45f, 5.0f},   // c = 0
      {-0.7f, 0.45f, 5.0f},   // clamped
  };
  for (const Case& c : cases) {
    const SwipeTiming swipe = ComputeSwipeTiming(c.strength);
    EXPECT_NEAR(swipe.waitingTime, c.waitingTime, 1e-3) << c.strength;
    EXPECT_NEAR(swipe.multiplier, c.multiplier, 1e-3) << c.strength;
  }
}

class CardDragControllerTest : public ::testing::Test, public CardSceneFixture {
 protected:
  // Deals a two-response card and waits for it to appear.
  void DealAndAppear(std::shared_ptr<ZeltViewModel::CardModel> model = MakeModel({"0", "1"})) {
    Deal(std::move(model));
    Play(1200);
    audio.calls.clear();
  }
  // Picks the card up at its centre and drags it slowly (100 ms a step) to kCentre + d.
  void SlowDragTo(Vec2 d, int steps = 6) {
    Down(kCentre, 100);
    for (int i = 1; i <= steps; ++i) Move(kCentre + d * (static_cast<float>(i) / steps), 100);
  }
};

TEST_F(CardDragControllerTest, TheCardBecomesTouchableWhenItHasAppeared) {
  Deal(MakeModel({"0", "1"}));
  Play(1000);
  Down(kCentre);
  EXPECT_FALSE(card->ondrag) << "still appearing";
  Up(kCentre);
  Play(200);
  EXPECT_TRUE(card->readyForTouch);
  EXPECT_TRUE(Contains(audio.calls, "play card_load"));
  Down(kCentre);
  EXPECT_TRUE(card->ondrag);
}

TEST_F(CardDragControllerTest, AWeakSlowReleaseSendsTheCardBackWithoutAnAnswer) {
  DealAndAppear();
  // Up-left to a pull of about 0.48: selected (over 0.3), not enough to confirm (0.5).
  SlowDragTo({-17, 24});
  EXPECT_EQ(card->activeAnswer, 0);
  EXPECT_NEAR(card->actualStrength, 0.478f, 0.01f);
  EXPECT_TRUE(card->beaconControllers[0]->active());
  EXPECT_EQ(audio.calls, (Log{"blackhole 0"}));
  Play(300);  // the text transitions of the selection are over

  Up(kCentre + Vec2{-17, 24}, 10);
  EXPECT_LT(card->swipeSpeed, 125.0f);
  EXPECT_EQ(audio.calls, (Log{"blackhole 0", "blackhole -1"}));
  // Back to rest over 0.3 x transitionsTiming = 0.09 s.
  Play(70);
  EXPECT_GT(Offset().Length(), 1.0f) << "still on its way back";
  EXPECT_TRUE(card->ondrag);
  Play(40);
  EXPECT_NEAR(Offset().Length(), 0.0f, 1e-4);
  EXPECT_FALSE(card->ondrag);
  EXPECT_EQ(card->activeAnswer, -1);
  EXPECT_FALSE(card->beaconControllers[0]->active());
  Play(500);
  EXPECT_TRUE(announced.empty());
  EXPECT_TRUE(card->readyForTouch);
}

TEST_F(CardDragControllerTest, AFastReleaseConfirmsAWeakPullAsASwipe) {
  DealAndAppear();
  Down(kCentre);
  Move(kCentre + Vec2{-8, 12});
  Move(kCentre + Vec2{-17, 24});
  ASSERT_EQ(card->activeAnswer, 0);
  ASSERT_LT(card->actualStrength, 0.5f);
  const Vec2 atRelease = card->sentDisplacement;
  Up(kCentre + Vec2{-17, 24});
  EXPECT_GT(card->swipeSpeed, 125.0f);
  EXPECT_TRUE(card->isInSwipeSimulationMode);
  EXPECT_FALSE(card->readyForTouch);

  // Announced 0.405 - 0.05 s after the release, once.
  Play(340);
  EXPECT_TRUE(announced.empty());
  Play(30);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].substr(0, 2), "0 ");
  EXPECT_TRUE(Contains(audio.calls, "suck"));
  // The continuation has carried the card on to 4.4 times its displacement by 0.405 s.
  Play(60);
  EXPECT_FALSE(card->isInSwipeSimulationMode);
  EXPECT_NEAR(card->sentDisplacement.x, atRelease.x * 4.4f, 0.05f);
  EXPECT_NEAR(card->sentDisplacement.y, atRelease.y * 4.4f, 0.05f);

  // It flies out, comes back to rest, and ignores touches until the next card has appeared.
  Play(1500);
  EXPECT_NEAR(Offset().Length(), 0.0f, 1e-4);
  EXPECT_FALSE(card->ondrag);
  Down(kCentre);
  EXPECT_FALSE(card->ondrag);
  EXPECT_EQ(announced.size(), 1u);
}

TEST_F(CardDragControllerTest, AStrongSlowReleaseConfirmsAtOnce) {
  DealAndAppear();
  SlowDragTo({20, 30});
  ASSERT_EQ(card->activeAnswer, 1);
  ASSERT_GT(card->actualStrength, 0.5f);
  Play(300);
  Up(kCentre + Vec2{20, 30}, 10);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].substr(0, 2), "1 ");
  EXPECT_EQ(audio.calls, (Log{"blackhole 1", "suck"}));
  Play(400);  // the flight out lasts transitionsTiming (0.3 s)
  EXPECT_NEAR(Offset().Length(), 0.0f, 1e-4);
  EXPECT_FALSE(card->ondrag);
}

TEST_F(CardDragControllerTest, DraggingDownOnATwoResponseCardDropsTheSelection) {
  DealAndAppear();
  SlowDragTo({-17, 24});
  ASSERT_EQ(card->activeAnswer, 0);
  // Towards the lower left, whose corner has no response: the pull is exactly 0.
  for (int i = 1; i <= 4; ++i) Move(kCentre + Vec2{-17, 24 - 14.0f * i}, 100);
  EXPECT_EQ(card->activeAnswer, -1);
  EXPECT_FALSE(card->beaconControllers[0]->active());
  EXPECT_TRUE(Contains(audio.calls, "blackhole -1"));
  Up(kCentre + Vec2{-17, -32}, 100);
  Play(1000);
  EXPECT_TRUE(announced.empty());
}

TEST_F(CardDragControllerTest, TheDragIsClampedTighterForADiceCard) {
  struct Case {
    std::vector<std::string> tags;
    Vec2 pointer, expected;
  };
  const Case cases[] = {
      {{}, {60, 70}, {28, 48}},
      {{}, {-60, -70}, {-28, -48}},
      {{"dice"}, {60, 70}, {13, 12}},
      {{"dice"}, {-60, -70}, {-12, -10}},
  };
  for (const Case& c : cases) {
    DealAndAppear(MakeModel({"0", "1", "2", "3"}, c.tags));
    card->ReadyForTouch();
    Down(kCentre);
    Move(kCentre + c.pointer * 0.5f);
    Move(kCentre + c.pointer);
    EXPECT_NEAR(Offset().x, c.expected.x, 1e-3) << c.tags.size();
    EXPECT_NEAR(Offset().y, c.expected.y, 1e-3) << c.tags.size();
    if (!c.tags.empty()) {
      EXPECT_EQ(card->activeAnswer, -1) << "a dice card selects nothing";
    }
    Up(kCentre + c.pointer, 100);
    Play(2000);
  }
}

TEST_F(CardDragControllerTest, WithoutAnInputManagerTheErrorIsLogged) {
  ZeltUtility::LogCapture capture;
  scene->Find("Systems")->GetComponent<ZeltTransitionEngine::InputManager>()->SetEnabled(false);
  scene->Destroy(*scene->Find("Systems")->GetComponent<ZeltTransitionEngine::InputManager>());
  engine.Tick(16);
  card->SetEnabled(false);
  card->SetEnabled(true);
  EXPECT_EQ(capture.Count(ZeltUtility::LogLevel::Error, "Input Manager is missing"), 1u);
}

}  // namespace
}  // namespace ZeltViewGraphics
