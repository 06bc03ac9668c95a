/*
 * Drives ParticleSystem components through whole scenes, first by counting live particles and then
 * by looking at rendered pixels. The first fixture writes a one-object scene, loads it into a bare
 * engine and advances time by hand with Tick, so the expected counts follow from rate × time plus
 * bursts. The second runs a headless App with a fixed 100 ms step, captures its screen and probes
 * pixels where a particle must or must not be. Both load real scene files, so the parsing of the
 * settings is exercised along with the behaviour.
 */
#include "platform/particle_system.h"

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/scene.h"
#include "platform/scene_builder.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::PixelAt;
using Testing::UniqueSurface;

// One object "Sparks" with a ParticleSystem of `settings`, on the manual clock.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // Writes the scene file anew under the same name and loads it, so a test can call this
  // repeatedly with other settings. The reference belongs to the scene loaded by this call; take a
  // new one after calling again.
  ParticleSystem& Make(nlohmann::json settings,
                       nlohmann::json transform = nlohmann::json::object()) {
    settings["type"] = "ParticleSystem";
    content_.WriteScene(
        "sparks", {{"objects",
                    {{{"name", "Sparks"}, {"transform", transform}, {"components", {settings}}}}}});
    Scene& scene = engine_.scenes().Load("sparks");
    return *scene.Find("Sparks")->GetComponent<ParticleSystem>();
  }

  // Must stay declared before the engine, which is constructed from its root folder; members are
  // destroyed in reverse, so the folder also outlives the engine.
  Testing::TempContent content_;
  Engine engine_{EngineOptions{content_.root()}};
};

TEST_F(ParticleSystemTest, EmitsByRateAndBurstAcrossFrames) {
  struct Case {
    float rate;
    int burst;
    double frameMs;
    int frames;
    int expected;
  };
  // Long lives, so every particle made is still alive at the end.
  const Case cases[] = {
      {10, 0, 100, 5, 5},      // one a frame
      {25, 0, 100, 4, 10},     // 2.5 a frame: the fractions carry over
      {7, 0, 16, 60, 6},       // 0.112 a frame at 60 frames a second, for 0.96 s
      {0, 6, 100, 3, 6},       // the burst alone, once
      {10, 5, 100, 3, 8},      // both
      {1000, 20, 100, 3, 32},  // capped by the pool
  };
  // The expected count is floor(rate × total seconds) + burst, limited to maxParticles. For rate 7
  // over 60 frames of 16 ms that is 7 × 0.96 = 6.72, so 6; for rate 1000 with burst 20 the first
  // frame alone asks for 120 and the pool holds it at 32.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", burst " << c.burst);
    ParticleSystem& system = Make({{"rate", c.rate},
                                   {"burst", c.burst},
                                   {"lifetime", 100},
                                   {"maxParticles", 32},
                                   {"playOnStart", true}});
    for (int i = 0; i < c.frames; ++i) engine_.Tick(c.frameMs);
    EXPECT_EQ(system.aliveCount(), c.expected);
    EXPECT_EQ(system.capacity(), 32) << "the pool is made once at its full size";
  }
}

TEST_F(ParticleSystemTest, PlayOperationBurstsAgainAndEmitsNothingUntilPlayed) {
  ParticleSystem& system = Make({{"rate", 10}, {"burst", 3}, {"lifetime", 100}});
  // Without playOnStart the system stays idle: these two frames would give 2 particles at rate 10,
  // and the burst 3 more, if it were playing.
  engine_.Tick(100);
  engine_.Tick(100);
  EXPECT_EQ(system.aliveCount(), 0);
  EXPECT_FALSE(system.playing());

  ASSERT_TRUE(system.Invoke("Play"));
  EXPECT_EQ(system.aliveCount(), 3) << "the burst comes at once";
  // 10 a second × 0.1 s adds one particle to the burst of 3.
  engine_.Tick(100);
  EXPECT_EQ(system.aliveCount(), 4);
  // The system is still playing here, and the second burst comes on top of the live ones without a
  // tick: 4 + 3 = 7.
  ASSERT_TRUE(system.Invoke("Play"));
  EXPECT_EQ(system.aliveCount(), 7) << "playing again bursts again";
  ASSERT_TRUE(system.Invoke("Clear"));
  EXPECT_EQ(system.aliveCount(), 0);
  EXPECT_TRUE(system.playing()) << "clearing does not stop the emission";
  // Only the rate's one particle appears, so clearing has not brought the burst back.
  engine_.Tick(100);
  EXPECT_EQ(system.aliveCount(), 1);
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndStopLetsLiveOnesFinish) {
  // 125 ms frames and a 0.5 s life: a particle lives exactly four frames of aging.
  ParticleSystem& system =
      Make({{"rate", 8}, {"lifetime", 0.5}, {"maxParticles", 16}, {"playOnStart", true}});
  // The count is taken after each tick. The particle made in frame 1 is counted in frames 1 to 4
  // and gone in frame 5. Frame time and lifetime are exact binary fractions of a second (1/8 and
  // 1/2), so adding them up brings no rounding that could shift the death by a frame.
  std::vector<int> alive;
  for (int i = 0; i < 6; ++i) {
    engine_.Tick(125);
    alive.push_back(system.aliveCount());
  }
  // One made per frame; from the fifth frame on, the oldest dies as a new one is made.
  EXPECT_EQ(alive, (std::vector<int>{1, 2, 3, 4, 4, 4}));

  ASSERT_TRUE(system.Invoke("Stop"));
  EXPECT_FALSE(system.playing());
  EXPECT_EQ(system.aliveCount(), 4) << "stopping keeps the live particles";
  alive.clear();
  // With nothing new made, the four particles, born one frame apart, die one per frame; the fifth
  // tick checks that the count stays at 0.
  for (int i = 0; i < 5; ++i) {
    engine_.Tick(125);
    alive.push_back(system.aliveCount());
  }
  EXPECT_EQ(alive, (std::vector<int>{3, 2, 1, 0, 0}));
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSamePositionsAndAnotherSeedOthers) {
  // Loads a fresh scene for each run, so that a run starts from its seed and not from where the
  // last run's random numbers ended. Speed, start position and direction all vary here, which
  // gives the seed something to influence.
  auto run = [&](int seed) {
    ParticleSystem& system = Make({{"rate", 30},
                                   {"burst", 5},
                                   {"radius", 0.5},
                                   {"speedMin", 1},
                                   {"speedMax", 3},
                                   {"gravity", {0, -2}},
                                   {"lifetime", 10},
                                   {"seed", seed},
                                   {"playOnStart", true}});
    for (int i = 0; i < 10; ++i) engine_.Tick(16);
    std::vector<Vec2> positions;
    system.ForEachAlive([&](Vec2 p) { positions.push_back(p); });
    return positions;
  };
  const std::vector<Vec2> first = run(42);
  ASSERT_EQ(first.size(), 9u);  // 5 + 30 × 0.16 s
  // The order of ForEachAlive counts as well, since the lists are compared element by element.
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
  // The spread (full circle by default) and radius put them apart, not on one line.
  float lowest = first[0].y, highest = first[0].y;
  for (Vec2 p : first) {
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_GT(highest - lowest, 0.5f);
}

TEST_F(ParticleSystemTest, HidingRemovesLiveParticlesAndShowingAgainRestartsPlayOnStart) {
  // No rate is given, so the live count can come from the burst alone.
  ParticleSystem& system =
      Make({{"burst", 4}, {"lifetime", 100}, {"maxParticles", 8}, {"playOnStart", true}});
  engine_.Tick(16);
  ASSERT_EQ(system.aliveCount(), 4);
  // The counts are read straight after SetActive, without a tick, so both the removal and the new
  // burst must happen inside the call.
  system.gameObject().SetActive(false);
  EXPECT_EQ(system.aliveCount(), 0);
  system.gameObject().SetActive(true);
  EXPECT_EQ(system.aliveCount(), 4) << "shown again, it bursts anew";
  EXPECT_EQ(system.capacity(), 8);
}

TEST_F(ParticleSystemTest, SettingsOutOfRangeAreErrorsNamingTheKey) {
  // Each case pairs bad settings with the key the message must contain. When speedMin exceeds
  // speedMax, it is speedMax that gets named; a seed must be a whole number.
  const std::pair<nlohmann::json, std::string> cases[] = {
      {{{"lifetime", 0}}, "lifetime"},
      {{{"rate", -1}}, "rate"},
      {{{"maxParticles", -2}}, "maxParticles"},
      {{{"speedMin", 3}, {"speedMax", 2}}, "speedMax"},
      {{{"seed", 1.5}}, "seed"},
  };
  for (const auto& [settings, key] : cases) {
    try {
      Make(settings);
      // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
      ADD_FAILURE() << key << " was accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
    }
  }
}

// Pictures: a 200 x 200 offscreen screen whose camera shows one world unit per pixel.
class ParticlePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A white picture lets the colour settings alone decide the colour seen.
    Testing::WriteSolidPng(content_.root() / "art/white.png", 8, 8, {255, 255, 255, 255});
    AppOptions options = Testing::HeadlessApp(content_.root(), 200, 200);
    // Each App::Frame then advances exactly 100 ms, whatever the real time, which makes positions
    // after n frames predictable.
    options.fixedDeltaMs = 100;
    app_ = std::make_unique<App>(options);
  }
  void Load(nlohmann::json transform, nlohmann::json settings) {
    settings["type"] = "ParticleSystem";
    // An orthographicSize of 100 is half the visible height, so 200 units fill 200 pixels. The
    // world's origin lands on pixel (100, 100), and as world y points up, y = 20 is pixel row 80.
    // The black background makes a red value of 0 mean that nothing was drawn.
    const nlohmann::json camera = {
        {"name", "Camera"},
        {"transform", {{"position", {0, 0, -10}}}},
        {"components",
         {{{"type", "Camera"}, {"orthographicSize", 100}, {"backgroundColor", "#000000"}}}}};
    content_.WriteScene(
        "fx",
        {{"objects",
          {camera, {{"name", "Sparks"}, {"transform", transform}, {"components", {settings}}}}}});
    app_->engine().scenes().Load("fx");
  }
  // Continues from the current time, so the counts of successive calls add up.
  UniqueSurface Frames(int count) {
    for (int i = 0; i < count; ++i) app_->Frame();
    return UniqueSurface(app_->Capture());
  }

  // Declared before the app so that the folder is still there while the app is destroyed.
  Testing::TempContent content_;
  std::unique_ptr<App> app_;
};

// One particle flying along the object's +x at 100 units/s, a 10-unit red square.
const nlohmann::json kArrow = {{"sprite", "art/white.png"},
                               {"color", "#FF0000"},
                               {"burst", 1},
                               {"direction", 0},
                               {"spread", 0},
                               {"speedMin", 100},
                               {"speedMax", 100},
                               {"sizeStart", 10},
                               {"sizeEnd", 10},
                               {"colorEnd", "#FFFFFFFF"},
                               {"lifetime", 10},
                               {"playOnStart", true}};

TEST_F(ParticlePictureTest, TheObjectsTransformPlacesAndANegativeScaleMirrorsTheBurst) {
  struct Case {
    nlohmann::json transform;
    int x, y;  // where the particle is after three 100 ms frames (screen pixels)
  };
  // In 0.3 s the particle flies 30 units along the object's own x axis. Scale 2 doubles that to
  // 60, starting from pixel 100 - 50 = 50; a quarter turn sends it up, to row 100 - 30 = 70.
  const Case cases[] = {
      {{{"position", {0, 0}}}, 100 + 30, 100},
      {{{"position", {0, 0}}, {"scale", {-1, 1}}}, 100 - 30, 100},  // mirrored
      {{{"position", {-50, 20}}, {"scale", {2, 2}}}, 50 + 60, 80},  // moved and grown
      {{{"position", {0, 0}}, {"rotation", {0, 0, 90}}}, 100, 70},  // turned upwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transform.dump());
    Load(c.transform, kArrow);
    auto shot = Frames(3);
    EXPECT_EQ(PixelAt(shot.get(), c.x, c.y).r, 255);
    // For the mirrored case this is pixel 130, where the particle would be if the negative scale
    // were ignored.
    EXPECT_EQ(PixelAt(shot.get(), 200 - c.x, 200 - c.y).r, 0) << "nothing at the opposite point";
    EXPECT_EQ(PixelAt(shot.get(), 100, 100).r, c.x == 100 && c.y == 100 ? 255 : 0);
  }
}

TEST_F(ParticlePictureTest, InACanvasTheBurstIsInCanvasUnits) {
  // The 1080 x 1920 reference fits the 200-pixel screen at 200 / 1920: a canvas of 1920².
  nlohmann::json settings = kArrow;
  // This test writes its own scene instead of calling Load, so it has to set the type itself.
  settings["type"] = "ParticleSystem";
  // 1000 units a second and a size of 100 become about 104 pixels a second and 10 pixels, close to
  // the world case, so the square's half width of 5 pixels absorbs the rounding of 31.25 to 31.
  settings["speedMin"] = settings["speedMax"] = 1000;
  settings["sizeStart"] = settings["sizeEnd"] = 100;
  content_.WriteScene("ui", {{"objects",
                              {{{"name", "Canvas"},
                                {"rect", nlohmann::json::object()},
                                {"components", {{{"type", "Canvas"}}}},
                                {"children",
                                 {{{"name", "Sparks"},
                                   {"rect", {{"size", {0, 0}}, {"scale", {-1, 1}}}},
                                   {"components", {settings}}}}}}}}});
  app_->engine().scenes().Load("ui");
  auto shot = Frames(3);
  // 300 canvas units to the left (mirrored) after 0.3 s: 31 pixels.
  EXPECT_EQ(PixelAt(shot.get(), 100 - 31, 100).r, 255);
  EXPECT_EQ(PixelAt(shot.get(), 100 + 31, 100).r, 0);
}

TEST_F(ParticlePictureTest, ColourAndSizeFollowTheParticlesAgeAndAdditiveBlendingAdds) {
  nlohmann::json settings = kArrow;
  // Standing still, the particle stays on the centre pixel while its colour and size change.
  settings["speedMin"] = settings["speedMax"] = 0;
  settings["color"] = "#FFFFFF";
  settings["lifetime"] = 1;
  settings["sizeStart"] = 40;
  settings["sizeEnd"] = 0;
  settings["colorStart"] = "#FF0000FF";
  settings["colorEnd"] = "#0000FF00";
  settings["blend"] = "additive";
  Load({{"position", {0, 0}}}, settings);
  // After 0.5 s: half way, a 20-unit square of (0.5, 0, 0.5) at alpha 0.5, added to black.
  auto shot = Frames(5);
  const SDL_Color centre = PixelAt(shot.get(), 100, 100);
  // 255 × 0.5 (colour) × 0.5 (alpha) is about 64; the tolerance leaves room for rounding in the
  // blending.
  EXPECT_NEAR(centre.r, 64, 4);
  EXPECT_NEAR(centre.b, 64, 4);
  // A 20-unit square reaches 10 pixels from the centre, so 14 is outside and 8 inside; at its
  // starting size of 40 it would have covered both.
  EXPECT_EQ(PixelAt(shot.get(), 100 + 14, 100).r, 0) << "shrunk from 40 to 20 units";
  EXPECT_GT(PixelAt(shot.get(), 100 + 8, 100).r, 0);
  // Six more frames bring the age to 1.1 s, past the lifetime of 1 s.
  shot = Frames(6);
  EXPECT_EQ(PixelAt(shot.get(), 100, 100).r, 0) << "dead after its lifetime";
}

}  // namespace
}  // namespace Kelo::Platform
