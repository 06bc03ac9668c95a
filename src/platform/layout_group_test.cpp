#include "platform/layout_group.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"

namespace Kelo::Platform {
namespace {

class LayoutGroupTest : public ::testing::Test {
 protected:
  LayoutGroupTest() : scene_(engine_, "layout", -1) {
    group_ = &scene_.CreateObject("Group", nullptr, true);
    group_->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}});
  }
  GameObject& Child(const char* name, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& c = group_->CreateChild(name, true);
    c.SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, pivot, size});
    return c;
  }
  // The child's rectangle in the group's space.
  static Rect Placed(const GameObject& c) {
    return TransformBounds(c.LocalMatrix(), c.LocalRect());
  }

  Engine engine_;
  Scene scene_;
  GameObject* group_;
};

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopWithPaddingSpacingAndAlignment) {
  GameObject& a = Child("A", {100, 50});
  GameObject& b = Child("B", {200, 80}, {0, 1});  // the pivot does not change where it lands
  GameObject& hidden = Child("Hidden", {100, 100});
  hidden.SetActive(false);
  auto& layout = group_->AddComponent<VerticalLayoutGroup>();
  layout.padding = {10, 20, 30, 40};
  layout.spacing = 5;
  layout.childAlignment = Alignment::UpperCenter;
  layout.Arrange();
  // The group spans x -200..200, y -150..150; inner width 370 starts at x -190.
  EXPECT_EQ(Placed(a), (Rect{-190 + 135, 150 - 30 - 50, 100, 50}));
  EXPECT_EQ(Placed(b), (Rect{-190 + 85, 150 - 30 - 50 - 5 - 80, 200, 80}));

  layout.childAlignment = Alignment::LowerRight;
  layout.controlChildWidth = true;
  layout.Arrange();
  // The stack is 135 high; the free height 95 goes above it.
  EXPECT_EQ(Placed(a), (Rect{-190, 150 - 30 - 95 - 50, 370, 50}));
}

TEST_F(LayoutGroupTest, HorizontalFitsItsWidthToTheContent) {
  Child("A", {100, 50});
  Child("B", {60, 70});
  auto& layout = group_->AddComponent<HorizontalLayoutGroup>();
  layout.padding = {8, 12, 0, 0};
  layout.spacing = 10;
  layout.childAlignment = Alignment::MiddleLeft;
  layout.controlChildHeight = true;
  layout.fitContent = true;
  layout.Arrange();
  EXPECT_FLOAT_EQ(group_->LocalRect().w, 8 + 100 + 10 + 60 + 12);
  const Rect b = Placed(group_->child(1));
  EXPECT_FLOAT_EQ(b.x, -95 + 8 + 100 + 10);
  EXPECT_FLOAT_EQ(b.h, 300) << "controlled height fills the group";
}

}  // namespace
}  // namespace Kelo::Platform
