// Closing waits for the work set with App::SetClosingWork, within its bound.
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

TEST(AppClosingTest, RunGoesOnAfterAQuitUntilTheClosingWorkEndsOrItsBoundPasses) {
  Testing::TempContent content;
  AppOptions options = Testing::HeadlessApp(content.root(), 32, 32);
  App app(options);
  EXPECT_TRUE(app.FinishBeforeClose()) << "nothing set: nothing to wait for";

  // Pending for the first five looks: Run's quit is followed by the frames it needs.
  int looks = 0;
  app.SetClosingWork([&] { return ++looks <= 5; });
  const auto before = app.engine().clock().frame;
  app.engine().RequestQuit();
  app.Run();
  EXPECT_EQ(app.engine().clock().frame - before, 5u);

  // Work that never ends holds the close for the bound only, and says so.
  app.SetClosingWork([] { return true; }, 50);
  const Uint64 start = SDL_GetTicks64();
  EXPECT_FALSE(app.FinishBeforeClose());
  EXPECT_LT(SDL_GetTicks64() - start, 2000u);
}

}  // namespace
}  // namespace Kelo::Platform
