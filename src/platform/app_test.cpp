#include "platform/app.h"

#include <cstdlib>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::UniqueSurface;

AppOptions Headless(const std::filesystem::path& content, int width, int height) {
  AppOptions options;
  options.contentRoot = content;
  options.headless = true;
  options.width = width;
  options.height = height;
  options.audio = false;
  return options;
}

TEST(AppTest, HeadlessFramesStepAFixedDeltaRunHooksAndStopOnRequest) {
  Testing::TempContent content;
  App app(Headless(content.root(), 108, 192));
  EXPECT_TRUE(app.headless());
  EXPECT_EQ(app.engine().screenSize(), (Vec2{108, 192}));
  std::vector<double> deltas;
  app.engine().AddFrameHook([&](double dt) {
    deltas.push_back(dt);
    if (deltas.size() == 4) app.engine().RequestQuit();
  });
  app.RunFrames(2);
  EXPECT_NEAR(app.engine().clock().timeMs, 2 * 1000.0 / 60, 1e-9);
  app.Run();  // returns after the frame that asked to quit
  EXPECT_EQ(deltas, std::vector<double>(4, 1000.0 / 60));
  EXPECT_EQ(app.engine().clock().frame, 4u);

  const auto file = content.root() / "shot.png";
  ASSERT_TRUE(app.SaveScreenshot(file));
  UniqueSurface read(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->w, 108);
  EXPECT_EQ(read->h, 192);
}

// The demo scene (content/scenes/demo.json) drawn offscreen at the reference resolution and
// compared with the committed picture. Set KELO_UPDATE_REFERENCE=1 to rewrite the picture
// after a deliberate change, then look at it before committing.
TEST(AppTest, DemoSceneMatchesItsReferencePicture) {
  constexpr int kFrames = 45;
  App app(Headless(Testing::SourceContent(), 1080, 1920));
  app.engine().scenes().Load("demo");
  app.RunFrames(kFrames);
  const auto reference = Testing::TestData() / "demo_reference.png";
  if (std::getenv("KELO_UPDATE_REFERENCE")) {
    ASSERT_TRUE(app.SaveScreenshot(reference));
    GTEST_SKIP() << "reference rewritten: " << reference;
  }
  UniqueSurface actual(app.Capture());
  UniqueSurface expected(IMG_Load(reference.string().c_str()));
  ASSERT_TRUE(expected) << "missing " << reference;
  const auto difference = Testing::ComparePictures(actual.get(), expected.get(), 24);
  const double share =
      static_cast<double>(difference.differing) / static_cast<double>(difference.total);
  if (share > 0.005) {
    const auto saved = std::filesystem::temp_directory_path() / "kelo_demo_actual.png";
    IMG_SavePNG(actual.get(), saved.string().c_str());
    ADD_FAILURE() << difference.differing << " pixels differ (largest " << difference.largest
                  << "); this run's picture is " << saved;
  }
}

// A headless run (a screenshot, a test) opens the sound through the dummy driver: the mixer
// works, and no driver writes about a missing sound card.
TEST(AppTest, HeadlessSoundIsQuiet) {
  Testing::TempContent content;
  const char* set = std::getenv("SDL_AUDIODRIVER");
  const std::string previous = set ? set : "";
  ::unsetenv("SDL_AUDIODRIVER");
  AppOptions options = Headless(content.root(), 108, 192);
  options.audio = true;
  ::testing::internal::CaptureStderr();
  {
    App app(options);
    ASSERT_NE(app.mixer(), nullptr);
    EXPECT_TRUE(app.mixer()->deviceOpen());
    app.RunFrames(1);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (set) ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace Kelo::Platform
