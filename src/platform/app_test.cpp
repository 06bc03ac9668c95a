/*
 * Drives the app loop without a window and checks what its frames leave behind: game time, hook
 * calls, pause state, key input and pictures. Each test builds its own App over a content folder
 * and steps it with Frame, RunFrames or Run. Window and key events are pushed into SDL's queue,
 * from which the next frame takes them. Headless game time moves by a fixed step, so times and
 * pictures can be compared with known values.
 */
#include "platform/app.h"

#include <cstdlib>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::UniqueSurface;

// The hook counts frames across both calls: two come from RunFrames and two from Run, which ends
// on the fourth because the hook then asks to quit.
TEST(AppTest, HeadlessFramesStepAFixedDeltaRunHooksAndStopOnRequest) {
  Testing::TempContent content;
  App app(Testing::HeadlessApp(content.root(), 108, 192));
  EXPECT_TRUE(app.headless());
  EXPECT_EQ(app.engine().screenSize(), (Vec2{108, 192}));
  std::vector<double> deltas;
  app.engine().AddFrameHook([&](double dt) {
    deltas.push_back(dt);
    if (deltas.size() == 4) app.engine().RequestQuit();
  });
  app.RunFrames(2);
  // Two steps of 1000/60 ms make about 33.33 ms, whatever the wall clock says.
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

SDL_Event WindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

TEST(AppTest, AWindowMinimisedOrUnfocusedPausesGameTimeAndSoundUntilItReturns) {
  Testing::TempContent content;
  AppOptions options = Testing::HeadlessApp(content.root(), 108, 192);
  options.audio = true;  // the dummy driver, headless
  App app(options);
  ASSERT_NE(app.mixer(), nullptr);
  // Without an open device a player gets no SDL_mixer channel and IsPaused stays false, so the
  // sound could not follow the steps below.
  ASSERT_TRUE(app.mixer()->deviceOpen());
  Testing::WriteTone(content.root() / "tone.wav", 22050, 0.5);
  auto clip = app.mixer()->LoadClip(content.root() / "tone.wav");
  ASSERT_TRUE(clip);
  AudioPlayer music(*app.mixer(), "MusicVolume");
  music.SetClip(clip);
  // Sound plays in real time while headless frames do not, so looping keeps the clip from running
  // out before the last check.
  music.loop = true;
  music.Play();
  app.RunFrames(2);
  const double before = app.engine().clock().timeMs;

  struct Step {
    std::vector<Uint8> events;
    bool paused;
  };
  // Focus and minimising count separately: the third step gives both reasons to pause, the fourth
  // lifts one and the fifth the other.
  const Step steps[] = {
      {{SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {{SDL_WINDOWEVENT_RESTORED}, true},  // back on screen, not yet in focus
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false},
  };
  double expected = before;
  for (const Step& step : steps) {
    for (Uint8 event : step.events) {
      SDL_Event e = WindowEvent(event);
      SDL_PushEvent(&e);
    }
    app.Frame();
    // Two of the five steps are unpaused, so the clock ends about 33.33 ms after its starting
    // value; a paused frame still runs but adds nothing.
    if (!step.paused) expected += 1000.0 / 60;
    EXPECT_EQ(app.engine().paused(), step.paused) << int(step.events.front());
    EXPECT_EQ(music.IsPaused(), step.paused) << int(step.events.front());
    EXPECT_NEAR(app.engine().clock().timeMs, expected, 1e-6) << int(step.events.front());
  }
  EXPECT_TRUE(music.IsPlaying());
}

TEST(AppTest, FullScreenNeedsAWindow) {
  Testing::TempContent content;
  App app(Testing::HeadlessApp(content.root(), 108, 192));
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  app.Frame();
  EXPECT_FALSE(app.fullscreen()) << "headless there is nothing to fill";
  EXPECT_FALSE(app.ToggleFullscreen());
  EXPECT_TRUE(app.engine().input().GetKeyDown(SDLK_F11)) << "the key still reaches the game";
}

// The demo scene (content/scenes/demo.json) drawn offscreen at the reference resolution and
// compared with the committed picture. Set KELO_UPDATE_REFERENCE=1 to rewrite the picture
// after a deliberate change, then look at it before committing.
TEST(AppTest, DemoSceneMatchesItsReferencePicture) {
  // At 1000/60 ms a frame, 45 frames bring the scene to 750 ms of game time.
  constexpr int kFrames = 45;
  App app(Testing::HeadlessApp(Testing::SourceContent(), 1080, 1920));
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
  // Up to 0.5 percent of the pixels may differ; beyond that the run's picture is saved so that it
  // can be compared by eye.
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
  // The text is copied because unsetenv may invalidate the pointer from getenv; later the pointer
  // only tells whether there was a value to restore.
  const std::string previous = set ? set : "";
  ::unsetenv("SDL_AUDIODRIVER");
  AppOptions options = Testing::HeadlessApp(content.root(), 108, 192);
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
