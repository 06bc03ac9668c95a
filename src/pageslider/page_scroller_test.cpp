/*
 * Tests the snapping with simulated mouse input on a loaded scene, and the page count on content
 * of varying width. The fixture builds a three-page pager, whose pages sit at 0, 0.5 and 1, and
 * records both page change signals. Tests then drag, let time pass and compare pages, positions
 * and recorded signals.
 */
#include "pageslider/page_scroller.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pageslider/pageslider_test_support.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui_test_support.h"

namespace KeloPageSlider {
namespace {

using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;
using Kelo::Platform::GameObject;
using Kelo::Platform::Vec2;
using Kelo::Platform::Testing::Frame;
using Kelo::Platform::Testing::MouseButton;
using Kelo::Platform::Testing::MouseMove;
using Changes = std::vector<std::pair<int, int>>;

// A three-page pager (see PagerObjects): 1000 units of view, 3000 of content, one canvas unit
// per screen pixel, the view's centre at screen (540, 960).
class PageScrollerTest : public ::testing::Test {
 protected:
  // The component types are registered before the scene that names them is loaded. One tick passes
  // before the listeners are attached, so the lists hold nothing from start-up.
  PageScrollerTest() : engine_(EngineOptions{scenes_.root()}) {
    RegisterPageSliderComponents(engine_.registry());
    scenes_.WriteCanvas("pager", Testing::PagerObjects(Testing::ThreeItems()));
    engine_.scenes().Load("pager");
    engine_.Tick(16);
    scroller_ = engine_.scenes().active()->Find("Canvas/Slider")->GetComponent<PageScroller>();
    scroller_->OnPageChangeStarted.Add(
        [this](int from, int to) { started_.emplace_back(from, to); });
    scroller_->OnPageChangeEnded.Add([this](int from, int to) { ended_.emplace_back(from, to); });
  }

  float Position() const { return scroller_->scrollRect()->horizontalNormalizedPosition(); }
  // Presses in the view, drags by dx pixels and releases, one frame each.
  void Drag(float dx, double frameMs = 100) {
    // Press, move and release each get a frame of their own, so they are handled in order. The
    // release frame also advances the snap, so its first step is already done when this returns.
    const Vec2 from{540, 960}, to{540 + dx, 960};
    Frame(engine_, {MouseButton(true, from)}, frameMs);
    Frame(engine_, {MouseMove(to)}, frameMs);
    Frame(engine_, {MouseButton(false, to)}, frameMs);
  }
  // Ten ticks of 100 ms make one second, well over the 0.3 s a snap takes.
  void Settle() {
    for (int i = 0; i < 10; ++i) engine_.Tick(100);
  }

  // Declared before the engine because members are initialised in this order and the engine's
  // options need the root of these scenes. It also outlives the engine on destruction.
  Testing::TempScenes scenes_;
  Engine engine_;
  PageScroller* scroller_ = nullptr;
  Changes started_, ended_;
};

TEST_F(PageScrollerTest, APageMovesOnOnlyPastTheDragThreshold) {
  ASSERT_EQ(scroller_->GetPageCount(), 2);  // s = 0.5; threshold 0.1 x 0.5 = 0.05
  struct Case {
    int startPage;
    float dx;  // pixels; 2000 pixels span the whole scroll range
    int expected;
  };
  // Content follows the pointer, so a negative dx moves forward: -120 of 2000 pixels raises the
  // position by 0.06.
  const std::vector<Case> cases = {
      {0, -120, 1},  // 0.06: on
      {0, -80, 0},   // 0.04: back
      {0, 120, 0},   // the view cannot go before the first page
      {1, 120, 0},   // 0.44, below 0.45: back a page
      {1, 80, 1},    // 0.46: back to where it was
      {2, -120, 2},  // a forward drag on the last page snaps back to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from page " + std::to_string(c.startPage) + " by " + std::to_string(c.dx));
    scroller_->ScrollToPage(c.startPage);
    Settle();
    ASSERT_EQ(scroller_->currentPage(), c.startPage);
    // Reaching the start page raises signals too, even when the view is already there, so they are
    // dropped to leave just those of the drag.
    started_.clear();
    ended_.clear();
    Drag(c.dx);
    EXPECT_EQ(scroller_->targetPage(), c.expected);
    Settle();
    EXPECT_EQ(scroller_->currentPage(), c.expected);
    EXPECT_NEAR(Position(), c.expected * 0.5f, 1e-5);
    // An arrival is reported even when the page stays the same, as {1, 1} for the drag of 80 from
    // page 1, whereas a start is reported for a real change alone.
    EXPECT_EQ(ended_, (Changes{{c.startPage, c.expected}}));
    EXPECT_EQ(started_.size(), c.expected == c.startPage ? 0u : 1u);
  }
}

TEST_F(PageScrollerTest, ASnapMovesAtConstantSpeedForItsDuration) {
  Drag(-120);  // released at 0.06; 0.44 to go in 0.3 s, the first step in the release frame
  EXPECT_EQ(started_, (Changes{{0, 1}}));
  // The speed is fixed at release, about 1.467 per second, so each 100 ms frame covers a third of
  // the 0.44.
  EXPECT_NEAR(scroller_->moveSpeed(), 0.44f / 0.3f, 1e-4);
  EXPECT_NEAR(Position(), 0.06f + 0.44f / 3, 1e-4);
  // This second step reaches about 0.353, still short of 0.5; the third one arrives.
  engine_.Tick(100);
  EXPECT_TRUE(ended_.empty());
  engine_.Tick(100);
  EXPECT_EQ(ended_, (Changes{{0, 1}}));
  EXPECT_EQ(scroller_->moveSpeed(), 0);
  EXPECT_NEAR(Position(), 0.5f, 1e-5);
}

TEST_F(PageScrollerTest, ADragBegunDuringASnapCompletesThePendingChangeFirst) {
  Drag(-120);
  ASSERT_EQ(scroller_->targetPage(), 1);
  ASSERT_EQ(scroller_->currentPage(), 0);
  Frame(engine_, {MouseButton(true, {540, 960})});
  Frame(engine_, {MouseMove({520, 960})});  // the drag begins here, far before page 1
  EXPECT_EQ(ended_, (Changes{{0, 1}}));
  EXPECT_EQ(scroller_->currentPage(), 1);
  EXPECT_EQ(scroller_->moveSpeed(), 0);
  // The view is still below 0.45, the threshold for going back from page 1, but the drag went
  // forward, so the direction check keeps page 1.
  Frame(engine_, {MouseButton(false, {520, 960})});
  Settle();
  // Page 1 is now the current one: a short forward drag, not past it, snaps back to it.
  EXPECT_EQ(scroller_->currentPage(), 1);
  EXPECT_NEAR(Position(), 0.5f, 1e-5);
}

TEST_F(PageScrollerTest, DisablingReturnsTheContentAndThePagesToZero) {
  // Starting from the last page makes the reset visible, since page 0 would already show zeros.
  scroller_->ScrollToPage(2);
  Settle();
  ASSERT_EQ(scroller_->currentPage(), 2);
  // No tick follows, so the reset has to happen within this call.
  scroller_->SetEnabled(false);
  EXPECT_EQ(scroller_->content()->transform.position, (Kelo::Platform::Vec3{0, 0, 0}));
  EXPECT_EQ(scroller_->currentPage(), 0);
  EXPECT_EQ(scroller_->targetPage(), 0);
}

// Checks the rounding on a bare scroll view 400 units wide, without a slider, by resizing the
// content directly.
TEST(PageCountTest, ContentWidthOverViewWidthRoundedHalfToEvenMinusOne) {
  Testing::TempScenes scenes;
  scenes.WriteCanvas(
      "count", {{{"name", "View"},
                 {"rect", Testing::PointRect({400, 300})},
                 {"components",
                  {{{"type", "ScrollView"}, {"content", "./Content"}, {"horizontal", true}},
                   {{"type", "PageScroller"}}}},
                 {"children", {{{"name", "Content"}, {"rect", Testing::PointRect({0, 300})}}}}}});
  Engine engine(EngineOptions{scenes.root()});
  RegisterPageSliderComponents(engine.registry());
  engine.scenes().Load("count");
  engine.Tick(16);
  GameObject& view = *engine.scenes().active()->Find("Canvas/View");
  const auto& scroller = *view.GetComponent<PageScroller>();
  GameObject& content = *view.Find("Content");
  // The two halves tell the rounding rule apart: 2.5 goes down to 2 and gives 1 step, while 3.5
  // goes up to 4 and gives 3. Rounding halves up would give 2 steps for 2.5.
  const std::vector<std::pair<float, int>> cases = {{3, 2}, {2.5f, 1}, {3.5f, 3},
                                                    {1, 0}, {1.4f, 0}, {4.6f, 4}};
  for (const auto& [views, expected] : cases) {
    // No tick is needed after resizing because GetPageCount measures both widths on each call.
    content.rect().size.x = 400 * views;
    EXPECT_EQ(scroller.GetPageCount(), expected) << views << " views";
  }
}

// With one page there are 0 steps, and dividing page 0 by them would give NaN. The drag goes
// through EndDrag and ScrollToPage, which both use 0 instead when the count is not positive.
TEST(PageCountTest, ASinglePageSnapsToZeroWithoutNumericTrouble) {
  Testing::TempScenes scenes;
  scenes.WriteCanvas("single", Testing::PagerObjects(
                                   nlohmann::json::array({{{"_text", "Only"}, {"_image", ""}}})));
  Engine engine(EngineOptions{scenes.root()});
  RegisterPageSliderComponents(engine.registry());
  engine.scenes().Load("single");
  engine.Tick(16);
  auto& scroller = *engine.scenes().active()->Find("Canvas/Slider")->GetComponent<PageScroller>();
  ASSERT_EQ(scroller.GetPageCount(), 0);
  Frame(engine, {MouseButton(true, {540, 960})});
  // A move of 240 pixels is a forward drag, yet the page is clamped to 0 because there is no next
  // one.
  Frame(engine, {MouseMove({300, 960})});
  Frame(engine, {MouseButton(false, {300, 960})});
  engine.Tick(100);
  EXPECT_EQ(scroller.currentPage(), 0);
  EXPECT_EQ(scroller.moveSpeed(), 0);
  const float position = scroller.scrollRect()->horizontalNormalizedPosition();
  EXPECT_FALSE(std::isnan(position));
  EXPECT_EQ(position, 0);
}

}  // namespace
}  // namespace KeloPageSlider
