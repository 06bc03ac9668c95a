// The demo scene (content/scenes/slider_demo.json) driven by real pointer events through the
// app loop, drawn offscreen and compared with the committed picture. Set
// KELO_UPDATE_REFERENCE=1 to rewrite the picture after a deliberate change, then look at it
// before committing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "pageslider/page_scroller.h"
#include "pageslider/page_slider.h"
#include "pageslider/pageslider_components.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/ui_test_support.h"
#include "transitions/transitions_components.h"
#include "transitions/transitions_engine_component.h"

namespace KeloPageSlider {
namespace {

using Kelo::Platform::Vec2;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using UniqueSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The share of pixels whose largest channel difference exceeds `tolerance`; 1 for pictures
// of different sizes.
double DifferingShare(SDL_Surface* actual, SDL_Surface* expected, int tolerance) {
  if (actual->w != expected->w || actual->h != expected->h) return 1;
  UniqueSurface a(SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_ARGB8888, 0));
  UniqueSurface e(SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_ARGB8888, 0));
  long differing = 0;
  for (int y = 0; y < e->h; ++y) {
    const auto* rowA =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rowE =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(e->pixels) + y * e->pitch);
    for (int x = 0; x < e->w; ++x) {
      int largest = 0;
      for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(static_cast<int>((rowA[x] >> shift) & 0xFF) -
                                             static_cast<int>((rowE[x] >> shift) & 0xFF)));
      if (largest > tolerance) ++differing;
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(e->w) * e->h);
}

void Push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(SliderDemoTest, DragADotAndALaunchedTransitionMatchTheReferencePicture) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Kelo::Platform::AppOptions options;
  options.contentRoot = KELO_CONTENT_DIR_DEFAULT;
  options.headless = true;
  options.width = 1080;
  options.height = 1920;
  options.audio = false;
  Kelo::Platform::App app(options);
  ZeltTransitionEngine::RegisterTransitionComponents(app.engine().registry());
  RegisterPageSliderComponents(app.engine().registry());
  Kelo::Platform::Scene& scene = app.engine().scenes().Load("slider_demo");
  app.RunFrames(5);

  auto& slider = *scene.Find("Canvas/Slider")->GetComponent<PageSlider>();
  ASSERT_EQ(slider.pages().size(), 3u);
  ASSERT_EQ(slider.scroller()->GetPageCount(), 2);

  // Drag the first page to the left past the threshold: the second page snaps in.
  using Kelo::Platform::Testing::MouseButton;
  using Kelo::Platform::Testing::MouseMove;
  Push(MouseButton(true, {700, 900}));
  app.Frame();
  Push(MouseMove({460, 900}));
  app.Frame();
  Push(MouseButton(false, {460, 900}));
  app.Frame();
  app.RunFrames(30);
  EXPECT_EQ(slider.scroller()->currentPage(), 1);

  // Tap the third dot, then back on the second: the dots follow the pages.
  Push(MouseButton(true, {608, 1420}));
  Push(MouseButton(false, {608, 1420}));
  app.RunFrames(30);
  EXPECT_EQ(slider.scroller()->currentPage(), 2);
  Push(MouseButton(true, {540, 1420}));
  Push(MouseButton(false, {540, 1420}));
  app.RunFrames(30);
  EXPECT_EQ(slider.scroller()->currentPage(), 1);

  // The button launches the banner's move, 0.6 s long.
  Push(MouseButton(true, {540, 1600}));
  app.Frame();
  Push(MouseButton(false, {540, 1600}));
  app.Frame();
  auto* transitions = ZeltTransitionEngine::TransitionsEngineComponent::instance();
  ASSERT_NE(transitions, nullptr);
  EXPECT_TRUE(transitions->transitionEngine()->isRunning());
  app.RunFrames(45);
  EXPECT_FALSE(transitions->transitionEngine()->isRunning());
  EXPECT_EQ(scene.Find("Canvas/Banner")->transform.position.x, 0);

  const auto reference =
      std::filesystem::path(KELO_PAGESLIDER_TESTDATA) / "slider_demo_reference.png";
  if (std::getenv("KELO_UPDATE_REFERENCE")) {
    ASSERT_TRUE(app.SaveScreenshot(reference));
    GTEST_SKIP() << "reference rewritten: " << reference;
  }
  UniqueSurface actual(app.Capture());
  UniqueSurface expected(IMG_Load(reference.string().c_str()));
  ASSERT_TRUE(actual);
  ASSERT_TRUE(expected) << "missing " << reference;
  const double share = DifferingShare(actual.get(), expected.get(), 24);
  if (share > 0.005) {
    const auto saved = std::filesystem::temp_directory_path() / "kelo_slider_demo_actual.png";
    IMG_SavePNG(actual.get(), saved.string().c_str());
    ADD_FAILURE() << share * 100 << "% of the pixels differ; this run's picture is " << saved;
  }
}

}  // namespace
}  // namespace KeloPageSlider
