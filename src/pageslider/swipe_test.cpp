#include "pageslider/swipe.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pageslider/pageslider_test_support.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/ui_test_support.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Color;
using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;
using Kelo::Platform::GameObject;
using Kelo::Platform::Testing::Frame;
using Kelo::Platform::Testing::MouseButton;
using Kelo::Platform::Testing::MouseMove;
using nlohmann::json;

const Color kNormal = *Color::FromHex("#445566");
const Color kSelected = *Color::FromHex("#FFAE3E");

json Entry(const std::string& name) {
  return {{"name", name},
          {"rect", KeloPageSlider::Testing::PointRect({600, 200})},
          {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
}
json Picture(const std::string& name) {
  return {{"name", name},
          {"rect", KeloPageSlider::Testing::PointRect({100, 100})},
          {"components", {{{"type", "Image"}}}}};
}

// Three entries of 600 units in a 600-unit view (positions 0, 0.5 and 1), three pictures.
class SwipeTest : public ::testing::Test {
 protected:
  SwipeTest() : engine_(EngineOptions{scenes_.root()}) {
    KeloPageSlider::RegisterPageSliderComponents(engine_.registry());
    scenes_.WriteCanvas(
        "selector",
        json::array({{{"name", "Selector"},
                      {"rect", KeloPageSlider::Testing::PointRect({600, 200})},
                      {"components",
                       {{{"type", "Image"}},
                        {{"type", "ScrollView"},
                         {"content", "./Content"},
                         {"horizontal", true},
                         {"vertical", false},
                         {"inertia", false}}}},
                      {"children",
                       {{{"name", "Content"},
                         {"rect",
                          {{"anchorMin", {0, 0.5}},
                           {"anchorMax", {0, 0.5}},
                           {"pivot", {0, 0.5}},
                           {"size", {1800, 200}}}},
                         {"components",
                          {{{"type", "HorizontalLayoutGroup"}},
                           {{"type", "Swipe"},
                            {"colors", {"#445566", "#FFAE3E"}},
                            {"scrollbar", "Canvas/Selector"},
                            {"imageContent", "Canvas/Pictures"}}}},
                         {"children", {Entry("E0"), Entry("E1"), Entry("E2")}}}}}},
                     {{"name", "Pictures"},
                      {"rect", KeloPageSlider::Testing::PointRect({400, 100}, {0, -500})},
                      {"children", {Picture("P0"), Picture("P1"), Picture("P2")}}}}));
    engine_.scenes().Load("selector");
    engine_.Tick(16);
    swipe_ = Find("Canvas/Selector/Content").GetComponent<Swipe>();
    view_ = Find("Canvas/Selector").GetComponent<Kelo::Platform::ScrollView>();
  }
  GameObject& Find(const std::string& path) { return *engine_.scenes().active()->Find(path); }
  Color PictureColour(int i) {
    return Find("Canvas/Pictures")
        .child(static_cast<size_t>(i))
        .GetComponent<Kelo::Platform::Image>()
        ->color;
  }

  KeloPageSlider::Testing::TempScenes scenes_;
  Engine engine_;
  Swipe* swipe_ = nullptr;
  Kelo::Platform::ScrollView* view_ = nullptr;
};

TEST_F(SwipeTest, TheEntryNearestTheRememberedPositionIsSelectedAndEased) {
  EXPECT_EQ(swipe_->pos, (std::vector<float>{0, 0.5f, 1}));
  GameObject& content = Find("Canvas/Selector/Content");
  GameObject& pictures = Find("Canvas/Pictures");
  EXPECT_EQ(PictureColour(0), kSelected);
  EXPECT_EQ(PictureColour(1), kNormal);
  EXPECT_EQ(PictureColour(2), kNormal);
  // One frame of easing by a tenth: towards 1 and 1.2 for the selected, 0.8 for the others.
  EXPECT_FLOAT_EQ(content.child(0).transform.scale.x, 1);
  EXPECT_FLOAT_EQ(pictures.child(0).transform.scale.x, 1.02f);
  EXPECT_FLOAT_EQ(content.child(1).transform.scale.x, 0.98f);
  EXPECT_FLOAT_EQ(pictures.child(2).transform.scale.y, 0.98f);
}

TEST_F(SwipeTest, ClickingAnEntrySelectsItAndMovesTheViewThereForOneSecond) {
  Kelo::Platform::Button& third =
      *Find("Canvas/Selector/Content/E2").GetComponent<Kelo::Platform::Button>();
  third.Press();
  EXPECT_EQ(third.gameObject().name(), "clicked");
  EXPECT_EQ(swipe_->btnNumber, 2);
  EXPECT_EQ(swipe_->scroll_pos, 1);
  EXPECT_TRUE(swipe_->runIt);
  engine_.Tick(100);
  EXPECT_EQ(third.gameObject().name(), ".");
  // The move covers a tenth of the distance (the frame time) plus the ease's tenth.
  EXPECT_NEAR(view_->horizontalNormalizedPosition(), 1 - 0.9f * 0.9f, 1e-4);
  EXPECT_EQ(PictureColour(2), kSelected);
  EXPECT_EQ(PictureColour(0), kNormal);
  for (int i = 0; i < 10; ++i) engine_.Tick(100);
  EXPECT_FALSE(swipe_->runIt);
  // The ease goes on after the move.
  for (int i = 0; i < 40; ++i) engine_.Tick(100);
  EXPECT_GT(view_->horizontalNormalizedPosition(), 0.995f);
}

TEST_F(SwipeTest, WhileThePointerIsHeldTheRememberedPositionFollowsTheView) {
  Frame(engine_, {MouseButton(true, {540, 960})});
  Frame(engine_, {MouseMove({240, 960})});  // the content moves 300 units: halfway
  EXPECT_NEAR(swipe_->scroll_pos, 0.25f, 1e-4);
  Frame(engine_, {MouseMove({180, 960})});
  EXPECT_NEAR(swipe_->scroll_pos, 0.3f, 1e-4);
  EXPECT_EQ(PictureColour(1), kSelected);
  Frame(engine_, {MouseButton(false, {180, 960})});
  for (int i = 0; i < 60; ++i) engine_.Tick(16);
  EXPECT_NEAR(view_->horizontalNormalizedPosition(), 0.5f, 1e-3);
}

}  // namespace
}  // namespace ZeltViewGraphics
