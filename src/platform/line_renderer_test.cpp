#include "platform/line_renderer.h"

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/scene.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::PixelAt;
using Testing::UniqueSurface;

bool IsRed(SDL_Color c) { return c.r > 200 && c.g < 40 && c.b < 40; }

// A 108 x 192 offscreen screen: the overlay canvas's 1080 x 1920 reference pixels at a tenth,
// canvas y growing upwards.
class LineRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions options = Testing::HeadlessApp(content_.root(), 108, 192);
    app_ = std::make_unique<App>(options);
  }
  LineRenderer& Load(const nlohmann::json& points) {
    content_.WriteScene(
        "line",
        {{"objects",
          {{{"name", "Camera"},
            {"transform", {{"position", {0, 0, -10}}}},
            {"components", {{{"type", "Camera"}, {"backgroundColor", "#000000"}}}}},
           {{"name", "Canvas"},
            {"rect", nlohmann::json::object()},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "Line"},
               {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"size", {0, 0}}}},
               {"components",
                {{{"type", "LineRenderer"}, {"width", 100}, {"color", "#FF0000"}, {"points", points}}}}}}}}}}});
    Scene& scene = app_->engine().scenes().Load("line");
    return *scene.Find("Canvas/Line")->GetComponent<LineRenderer>();
  }
  UniqueSurface Frame() {
    app_->Frame();
    return UniqueSurface(app_->Capture());
  }

  Testing::TempContent content_;
  std::unique_ptr<App> app_;
};

TEST_F(LineRendererTest, DrawsAThickLineThroughItsPointsWithFullBends) {
  Load({{100, 300}, {540, 300}, {540, 1800}});
  UniqueSurface frame = Frame();
  EXPECT_TRUE(IsRed(PixelAt(frame.get(), 30, 162))) << "on the first segment";
  EXPECT_TRUE(IsRed(PixelAt(frame.get(), 54, 60))) << "on the second";
  EXPECT_FALSE(IsRed(PixelAt(frame.get(), 30, 150))) << "beside the line";
  EXPECT_TRUE(IsRed(PixelAt(frame.get(), 57, 165))) << "the bend's outer corner is filled";
}

TEST_F(LineRendererTest, FollowsPointsMovedFromCode) {
  LineRenderer& line = Load(nlohmann::json::array());
  line.SetPositionCount(2);
  line.SetPosition(0, {100, 960});
  line.SetPosition(1, {980, 960});
  UniqueSurface first = Frame();
  EXPECT_TRUE(IsRed(PixelAt(first.get(), 54, 96)));
  line.SetPosition(0, {100, 400});
  line.SetPosition(1, {980, 400});
  UniqueSurface second = Frame();
  EXPECT_FALSE(IsRed(PixelAt(second.get(), 54, 96)));
  EXPECT_TRUE(IsRed(PixelAt(second.get(), 54, 152)));
  line.SetPositionCount(1);
  UniqueSurface single = Frame();
  EXPECT_FALSE(IsRed(PixelAt(single.get(), 54, 152))) << "one point draws nothing";
}

}  // namespace
}  // namespace Kelo::Platform
