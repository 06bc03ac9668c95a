// A picture that cannot be loaded (missing, or not an image) shows as the renderer's
// checkerboard in the rectangle it should fill, and a warning names the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::PixelAt;
using Testing::UniqueSurface;

bool IsMagenta(SDL_Color c) { return c.r > 240 && c.g < 16 && c.b > 240; }
bool IsBlack(SDL_Color c) { return c.r < 16 && c.g < 16 && c.b < 16; }

// Catches the default logger's warnings while it lives.
class WarningLog {
 public:
  WarningLog() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~WarningLog() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, sink_);
  }
  bool Names(const std::string& file) const {
    for (const auto& line : sink_->last_formatted())
      if (line.find("warning") != std::string::npos && line.find(file) != std::string::npos) return true;
    return false;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

TEST(PlaceholderTest, MissingAndBrokenPicturesDrawTheCheckerboardWhereTheyShouldBe) {
  Testing::TempContent content;
  content.WriteFile("art/broken.png", "this is not a picture");
  AppOptions options = Testing::HeadlessApp(content.root(), 200, 200);
  App app(options);
  // Left: a world sprite of a file that is not there; right: a UI image of a file that is
  // no picture. Each 64 x 64 pixels, so each shows exactly one checkerboard.
  // The overlay canvas of a square screen is 1920 units wide: 9.6 units a pixel.
  content.WriteScene("draw", nlohmann::json::parse(R"({"objects": [
    {"name": "Camera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 100, "backgroundColor": "#FFFFFF"}]},
    {"name": "Missing", "transform": {"position": [-50, 0]},
     "components": [{"type": "SpriteRenderer", "sprite": "art/missing.svg", "size": [64, 64]}]},
    {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
     "children": [{"name": "Broken",
                   "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                            "size": [614.4, 614.4], "position": [480, 0, 0]},
                   "components": [{"type": "Image", "sprite": "art/broken.png"}]}]}]})"));
  WarningLog log;
  app.engine().scenes().Load("draw");
  app.Frame();
  UniqueSurface shot(app.Capture());
  ASSERT_TRUE(shot);

  for (int centreX : {50, 150}) {
    // The squares are 8 pixels: 4 pixels either side of a square's centre the colours swap.
    const SDL_Color a = PixelAt(shot.get(), centreX - 28, 72);
    const SDL_Color b = PixelAt(shot.get(), centreX - 20, 72);
    EXPECT_TRUE((IsMagenta(a) && IsBlack(b)) || (IsBlack(a) && IsMagenta(b)))
        << "at x " << centreX << ": " << int(a.r) << "," << int(a.g) << "," << int(a.b) << " / "
        << int(b.r) << "," << int(b.g) << "," << int(b.b);
    // Outside the rectangle the background stays.
    const SDL_Color outside = PixelAt(shot.get(), centreX, 20);
    EXPECT_EQ(outside.r + outside.g + outside.b, 3 * 255) << "at x " << centreX;
  }
  EXPECT_TRUE(log.Names("art/missing.svg"));
  EXPECT_TRUE(log.Names("art/broken.png"));
}

}  // namespace
}  // namespace Kelo::Platform
