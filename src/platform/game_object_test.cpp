/*
 * Checks where rectangles land inside their parents, how a chain of parents composes into world
 * coordinates, and how the canvas and the camera relate those to the screen. The rectangle tests
 * share a fixture with a 400 x 200 parent and one child: they set layout and transform, then read
 * bounds, matrices or world positions back. The canvas and camera tests build their own engine and
 * scene and run a table of cases through them. Expected values are written out as numbers, so a
 * changed convention (y direction, pivot, order of scaling and turning) fails here.
 */
#include "platform/game_object.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace Kelo::Platform {
namespace {

// Compares the axes separately within 1e-3, which absorbs the rounding of rotations; a failure is
// reported at this helper's line, not at the caller's.
void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class RectTest : public ::testing::Test {
 protected:
  RectTest() : scene_(engine_, "rects", -1) {
    parent_ = &scene_.CreateObject("Parent", nullptr, true);
    parent_->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}});
    child_ = &parent_->CreateChild("Child", true);
  }
  // Corners of the child's rectangle in the parent's space.
  Rect ChildInParent() const { return TransformBounds(child_->LocalMatrix(), child_->LocalRect()); }

  // The engine is declared before the scene because the scene is built from it and, members being
  // destroyed in reverse order, must go first.
  Engine engine_;
  Scene scene_;
  GameObject* parent_;
  GameObject* child_;
};

TEST_F(RectTest, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
  // The parent's rectangle spans x -200..200, y -100..100.
  struct Case {
    const char* what;
    // In order: lower anchor, upper anchor, pivot, and the size added to the span between the
    // anchors. With anchors 0 and 1 on a 400 wide parent, -40 gives a width of 360.
    RectLayout layout;
    Vec2 position;
    Rect expected;
  };
  const Case cases[] = {
      {"centred point anchor",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}},
       {0, 0},
       {-50, -25, 100, 50}},
      {"point anchor at the upper left, pivot upper left",
       {{0, 1}, {0, 1}, {0, 1}, {100, 50}},
       {10, -20},
       {-190, 30, 100, 50}},
      {"stretched to the parent with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}},
       {0, 0},
       {-180, -90, 360, 180}},
      {"stretched horizontally, pivot at the bottom",
       {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}},
       {0, 5},
       {-200, -95, 400, 30}},
      {"pivot at the right, anchor at the lower right",
       {{1, 0}, {1, 0}, {1, 0.5f}, {80, 40}},
       {-10, 30},
       {110, -90, 80, 40}},
  };
  for (const Case& c : cases) {
    child_->SetRect(c.layout);
    // The position offsets the pivot from the anchor. In the second case the anchor is the corner
    // (-200, 100), the pivot lands at (-190, 80), and a height of 50 below it puts the lower edge
    // at 30.
    child_->transform.position = {c.position};
    const Rect r = ChildInParent();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.w, c.expected.w, 1e-3f) << c.what;
    EXPECT_NEAR(r.h, c.expected.h, 1e-3f) << c.what;
  }
}

TEST_F(RectTest, RotationAndScaleTurnAboutThePivot) {
  // The pivot is the lower left corner, so local (0, 0) is that corner and the rectangle extends
  // to (100, 50).
  child_->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}});
  child_->transform.rotation.z = 90;
  child_->transform.scale = {2, 1, 1};
  const Affine2 m = child_->LocalMatrix();
  ExpectNear(m.Apply({0, 0}), {0, 0});      // the pivot stays put
  ExpectNear(m.Apply({100, 0}), {0, 200});  // x is doubled, then turned a quarter
  ExpectNear(m.Apply({0, 50}), {-50, 0});
}

TEST_F(RectTest, WorldMatrixAndWorldPositionComposeTheChain) {
  parent_->transform.position = {1000, 500, 3};
  parent_->transform.scale = {0.5f, 0.5f, 1};
  child_->SetRect({{1, 1}, {1, 1}, {0.5f, 0.5f}, {10, 10}});
  child_->transform.position = {0, 0, 4};
  // The child's pivot sits at the parent's upper right corner (200, 100), halved.
  const Vec3 world = child_->WorldPosition();
  ExpectNear(world.xy(), {1100, 550});
  // Depths add up along the chain: 3 from the parent and 4 from the child.
  EXPECT_FLOAT_EQ(world.z, 7);

  // The parent stays at depth 3, so reaching world depth 0 takes a local z of -3; x and y have to
  // be undone through the parent's halving too.
  child_->SetWorldPosition({1000, 500, 0});
  ExpectNear(child_->WorldPosition().xy(), {1000, 500});
  EXPECT_FLOAT_EQ(child_->WorldZ(), 0);
}

TEST_F(RectTest, ReparentingKeepsWorldPositionOnRequest) {
  GameObject& other = scene_.CreateObject("Other");
  other.transform.position = {50, 60, 0};
  GameObject& plain = other.CreateChild("Plain");
  plain.transform.position = {5, 5, 0};
  plain.SetParent(parent_, true);
  // 50 + 5 and 60 + 5: the sum under the old parent must survive the move to the new one.
  ExpectNear(plain.WorldPosition().xy(), {55, 65});
  EXPECT_EQ(plain.parent(), parent_);
  EXPECT_EQ(other.childCount(), 0u);
  // plain is now a child of parent_, so this would close a loop in the hierarchy.
  EXPECT_THROW(parent_->SetParent(&plain), std::invalid_argument);

  plain.SetSiblingIndex(0);
  EXPECT_EQ(plain.siblingIndex(), 0);
  EXPECT_EQ(child_->siblingIndex(), 1);
}

TEST(CanvasTest, OverlayCanvasExpandsTheReferenceToTheScreenAspect) {
  Engine engine;
  Scene scene(engine, "canvas", -1);
  GameObject& root = scene.CreateObject("Canvas", nullptr, true);
  auto& canvas = root.AddComponent<Canvas>();
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 canvasSize;
  };
  const Case cases[] = {
      {{1080, 1920}, 1, {1080, 1920}},
      {{540, 960}, 0.5f, {1080, 1920}},
      {{1080, 2400}, 1, {1080, 2400}},  // a taller phone shows more height
      {{1440, 1920}, 1, {1440, 1920}},  // a wider screen shows more width
  };
  // The scale fits the smaller of width / 1080 and height / 1920: for 1440 x 1920 that is
  // min(1.33, 1) = 1, and the spare width goes to the canvas, 1440 / 1.
  for (const Case& c : cases) {
    engine.SetScreenSize(c.screen);
    canvas.Fit();
    EXPECT_FLOAT_EQ(engine.canvasScale(), c.scale);
    ExpectNear(root.LocalRect().size(), c.canvasSize);
    // The canvas's origin is its lower left corner.
    ExpectNear(root.WorldMatrix().Apply(root.LocalRect().min()), {0, 0});
  }
}

}  // namespace
}  // namespace Kelo::Platform

namespace Kelo::Platform {
namespace {

// Neither the screen size nor the camera's visible height is set here, so the expected points rest
// on the defaults of Engine and Camera.
TEST(CameraTest, ConvertsBetweenScreenAndWorldPoints) {
  Engine engine;
  Scene scene(engine, "camera", -1);
  scene.Activate();
  GameObject& object = scene.CreateObject("Main Camera");
  object.transform.position = {2, 1, -10};
  auto& camera = object.AddComponent<Camera>();
  ASSERT_EQ(engine.mainCamera(), &camera);
  // 1080 x 1920 pixels showing 10 world units of height: 192 pixels per unit.
  struct Case {
    Vec2 screen;
    Vec2 world;
  };
  // Screen y runs down and world y up. For (732, 768): x is 2 + (732 - 540) / 192 = 3 and y is 1 +
  // (960 - 768) / 192 = 2.
  const Case cases[] = {{{540, 960}, {2, 1}},
                        {{540, 0}, {2, 6}},
                        {{0, 1920}, {2 - 540.0f / 192, -4}},
                        {{732, 768}, {3, 2}}};
  for (const Case& c : cases) {
    const Vec3 world = camera.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    const Vec2 back = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
  }
  // Deactivating the object must withdraw its camera from the engine; the scene has no other to
  // take over.
  object.SetActive(false);
  EXPECT_EQ(engine.mainCamera(), nullptr);
}

}  // namespace
}  // namespace Kelo::Platform
