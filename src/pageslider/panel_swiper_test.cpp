/*
 * Drives the panel with real mouse input through the engine and checks fade, position and state.
 * Swipe presses, moves and releases in three separate frames, and keeps the alpha and height seen
 * before the release, because the release replaces the alpha at once and starts the slide. Tests
 * then tick the engine to let the slide finish.
 */
#include "pageslider/panel_swiper.h"

#include <gtest/gtest.h>

#include "pageslider/pageslider_test_support.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui_test_support.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;
using Kelo::Platform::GameObject;
using Kelo::Platform::Vec2;
using Kelo::Platform::Testing::Frame;
using Kelo::Platform::Testing::MouseButton;
using Kelo::Platform::Testing::MouseMove;
using nlohmann::json;

// A full-screen panel on the 1920-unit-high canvas: hiding moves it up by
// 0.7 x 1920 - 0.34 x 1920 = 691.2 units.
class PanelSwiperTest : public ::testing::Test {
 protected:
  // Registration comes before loading, and the tick lets the swiper's Start measure the canvas
  // before the first swipe.
  PanelSwiperTest() : engine_(EngineOptions{scenes_.root()}) {
    KeloPageSlider::RegisterPageSliderComponents(engine_.registry());
    scenes_.WriteCanvas(
        "death",
        json::array({{{"name", "Panel"},
                      {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                      {"components",
                       {{{"type", "Image"}},
                        {{"type", "CanvasGroup"}},
                        {{"type", "PanelSwiper"},
                         {"deathPanelCanvasGroup", "."},
                         {"mainGameUi", "Canvas"}}}}}}));
    engine_.scenes().Load("death");
    engine_.Tick(16);
    panel_ = &*engine_.scenes().active()->Find("Canvas/Panel");
    swiper_ = panel_->GetComponent<PanelSwiper>();
    group_ = panel_->GetComponent<Kelo::Platform::CanvasGroup>();
  }
  // Presses at screen height `fromY`, moves to `toY` in one step, releases.
  void Swipe(float fromY, float toY) {
    Frame(engine_, {MouseButton(true, {540, fromY})});
    Frame(engine_, {MouseMove({540, toY})});
    // Read between move and release, the only moment when the effect of dragging alone can be
    // seen.
    seenAlpha_ = group_->alpha;
    seenY_ = panel_->transform.position.y;
    Frame(engine_, {MouseButton(false, {540, toY})});
  }
  float Y() const { return panel_->transform.position.y; }

  KeloPageSlider::Testing::TempScenes scenes_;
  Engine engine_;
  GameObject* panel_ = nullptr;
  PanelSwiper* swiper_ = nullptr;
  Kelo::Platform::CanvasGroup* group_ = nullptr;
  float seenAlpha_ = 0, seenY_ = 0;
};

TEST_F(PanelSwiperTest, ALongSwipeUpHidesThePanelAndALongSwipeDownBringsItBack) {
  EXPECT_EQ(swiper_->myScreenHeight, 1920);
  EXPECT_FLOAT_EQ(swiper_->overlapDistance, 0.34f * 1920);
  Swipe(1500, 900);  // up by 600: f = -0.3125
  // 600 / 1920 / 25 is 0.0125, so the drag alone fades the panel only to 0.9875.
  EXPECT_FLOAT_EQ(seenAlpha_, 1 - 600.0f / 1920 / 25);
  EXPECT_FLOAT_EQ(seenY_, 60);
  // The release sets the alpha in one step; only the position takes time.
  EXPECT_EQ(group_->alpha, 0);
  EXPECT_FALSE(swiper_->isDeathPanelActive);
  const float hidden = 0.7f * 1920 - 0.34f * 1920;
  EXPECT_FLOAT_EQ(swiper_->panelLocation.y, hidden);
  // The slide: a smooth step over 0.5 s, halfway at 0.25 s.
  engine_.Tick(250 - 16);
  EXPECT_NEAR(Y(), 60 + (hidden - 60) / 2, 0.05);
  // 550 ms in all, past the 500 ms the slide takes.
  engine_.Tick(300);
  EXPECT_FLOAT_EQ(Y(), hidden);
  EXPECT_FALSE(swiper_->sliding());

  Swipe(300, 900);  // down by 600 while hidden
  EXPECT_FLOAT_EQ(seenAlpha_, 600.0f / 1920 / 25);
  // Dragging down from the hidden place lowers the panel by a tenth of 600, to 631.2.
  EXPECT_FLOAT_EQ(seenY_, hidden - 60);
  EXPECT_EQ(group_->alpha, 1);
  EXPECT_TRUE(swiper_->isDeathPanelActive);
  for (int i = 0; i < 40; ++i) engine_.Tick(16);
  // Exactly 0, not nearly: isDeathPanelActive depends on it.
  EXPECT_EQ(Y(), 0);
}

TEST_F(PanelSwiperTest, AShortOrWrongWaySwipeSlidesBack) {
  // 200 / 1920 is about 0.104, below the threshold of 0.2, so the release restores full alpha and
  // the old place.
  Swipe(1500, 1300);  // up by 200: under the threshold
  EXPECT_LT(seenAlpha_, 1);
  EXPECT_EQ(group_->alpha, 1);
  EXPECT_TRUE(swiper_->isDeathPanelActive);
  for (int i = 0; i < 40; ++i) engine_.Tick(16);
  EXPECT_EQ(Y(), 0);

  // 700 / 1920 is about 0.36, well over the threshold, so it is the direction and not the length
  // that keeps the panel in place.
  Swipe(600, 1300);  // down while shown: the panel does not follow and stays
  EXPECT_EQ(seenY_, 0);
  EXPECT_EQ(seenAlpha_, 1);
  EXPECT_TRUE(swiper_->isDeathPanelActive);
  EXPECT_EQ(swiper_->panelLocation.y, 0);
}

}  // namespace
}  // namespace ZeltViewGraphics
