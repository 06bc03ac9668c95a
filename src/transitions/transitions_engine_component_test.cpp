/*
 * Tests the static launch call and the timing of transitions in a real engine with temporary
 * scenes. The game scene holds the component, a card that launches a 1 s transition as it starts,
 * and a banner whose 0.5 s move is launched on request. The times passed to the card's transition
 * are recorded, which makes the clock handling visible frame by frame.
 */
#include "transitions/transitions_engine_component.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "runtime/log.h"
#include "transitions/fixed_transition_adapter.h"
#include "transitions/move_transition_launcher.h"
#include "transitions/transitions_test_support.h"

namespace ZeltTransitionEngine {
namespace {

using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;
using nlohmann::json;

constexpr const char* kNoInstance =
    "You don't have an active TransitionEngineComponent istance in your scene (You should fine "
    "one in a prefab named GameManager!).";

// Launches a fixed transition of 1 s from its Start, recording the times it is shown at.
class LaunchOnStart : public Kelo::Platform::Component {
 public:
  // Static because the engine creates the component from the scene file; the fixture clears it so
  // that times from an earlier test don't count.
  static std::vector<float>& Shown() {
    static std::vector<float> shown;
    return shown;
  }

 protected:
  void Start() override {
    TransitionsEngineComponent::LaunchTransition(
        std::make_shared<FixedTransitionAdapter>(1.0f, [](float t) { Shown().push_back(t); }));
  }
};

class TransitionsEngineComponentTest : public ::testing::Test {
 protected:
  TransitionsEngineComponentTest() : engine_(EngineOptions{scenes_.root()}) {
    RegisterTransitionComponents(engine_.registry());
    engine_.registry().Register<LaunchOnStart>("LaunchOnStart");
    LaunchOnStart::Shown().clear();
    // The card's launch needs a started instance, so GameManager, listed first, has to start
    // before it.
    scenes_.Write("game",
                  json::array({{{"name", "GameManager"},
                                {"components", {{{"type", "TransitionsEngineComponent"}}}}},
                               {{"name", "Card"}, {"components", {{{"type", "LaunchOnStart"}}}}},
                               {{"name", "Banner"},
                                {"components",
                                 {{{"type", "MoveTransitionLauncher"},
                                   {"from", {0, 0}},
                                   {"to", {100, 50}},
                                   {"duration", 0.5}}}}}}));
    scenes_.Write("other", json::array({{{"name", "Nothing"}}}));
  }

  Testing::TempScenes scenes_;
  Engine engine_;
};

// Covers both ways of having no instance: none has started yet, or the last one was destroyed with
// its scene. The static reference then reads as null by itself.
TEST_F(TransitionsEngineComponentTest, WithoutAStartedInstanceALaunchIsLoggedAndDropped) {
  ZeltUtility::LogCapture capture;
  bool shown = false;
  TransitionsEngineComponent::LaunchTransition(
      std::make_shared<FixedTransitionAdapter>(1.0f, [&](float) { shown = true; }));
  EXPECT_FALSE(shown);
  EXPECT_EQ(
      capture.Entries(),
      (std::vector<ZeltUtility::LogCapture::Entry>{{ZeltUtility::LogLevel::Error, kNoInstance}}));

  // Started, then gone with its scene.
  engine_.scenes().Load("game");
  engine_.Tick(16);
  EXPECT_NE(TransitionsEngineComponent::instance(), nullptr);
  // The old scene is gone when Load returns, so no tick is needed before the check.
  engine_.scenes().Load("other");
  EXPECT_EQ(TransitionsEngineComponent::instance(), nullptr);
  // Drops the entry from the first launch, so the count of one below belongs to the second.
  capture.Clear();
  TransitionsEngineComponent::LaunchTransition(
      std::make_shared<FixedTransitionAdapter>(1.0f, [&](float) { shown = true; }));
  EXPECT_FALSE(shown);
  EXPECT_EQ(capture.Count(ZeltUtility::LogLevel::Error, kNoInstance), 1u);
}

// The clock is at 5.0 s when the scene loads and at 5.1 s in its first frame, where Start stores
// that time. The next frames, at 5.2 and 5.45 s, give 0.1 and 0.35 s.
TEST_F(TransitionsEngineComponentTest, TransitionsFollowGameTimeFromTheSceneStart) {
  // Five seconds of game time go by before the scene arrives; a transition launched in the
  // first frame of the scene still starts from its own time 0.
  for (int i = 0; i < 50; ++i) engine_.Tick(100);
  engine_.scenes().Load("game");
  engine_.Tick(100);
  engine_.Tick(100);
  engine_.Tick(250);
  const std::vector<float>& shown = LaunchOnStart::Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], 0);  // when launched
  EXPECT_EQ(shown[1], 0);  // the first frame's update: no time has passed since
  // Compared with a tolerance because the value is a difference of float game times.
  EXPECT_NEAR(shown[2], 0.1f, 1e-4);
  EXPECT_NEAR(shown[3], 0.35f, 1e-4);
  // At 0.35 s of its 1 s the card's transition is still the running one.
  EXPECT_TRUE(TransitionsEngineComponent::instance()->transitionEngine()->isRunning());
}

TEST_F(TransitionsEngineComponentTest, AMoveLauncherEasesItsTargetToTheEnd) {
  engine_.scenes().Load("game");
  engine_.Tick(16);
  Kelo::Platform::GameObject& banner = *engine_.scenes().active()->Find("Banner");
  // The odd position shows what the move sets: x and y are overwritten at launch, while z stays 3
  // throughout.
  banner.transform.position = {7, 7, 3};
  // Five frames of 0.25 s make 1.25 s, enough to finish the card's transition and leave the queue
  // idle for the banner.
  for (int i = 0; i < 5; ++i) engine_.Tick(250);  // the card's 1 s transition goes first
  ASSERT_FALSE(TransitionsEngineComponent::instance()->transitionEngine()->isRunning());
  ASSERT_TRUE(banner.GetComponent<MoveTransitionLauncher>()->Invoke("Launch"));
  // On an idle queue the launch applies the move at time 0 at once, so the banner is at its from
  // point before any tick.
  EXPECT_EQ(banner.transform.position, (Kelo::Platform::Vec3{0, 0, 3}));
  engine_.Tick(250);  // halfway: the smooth step is at one half
  EXPECT_NEAR(banner.transform.position.x, 50, 1e-3);
  EXPECT_NEAR(banner.transform.position.y, 25, 1e-3);
  // The move has now run 0.55 s, past its 0.5 s. It is applied at exactly 0.5, which is why the
  // end position can be compared without a tolerance.
  engine_.Tick(300);
  EXPECT_EQ(banner.transform.position, (Kelo::Platform::Vec3{100, 50, 3}));
  EXPECT_FALSE(TransitionsEngineComponent::instance()->transitionEngine()->isRunning());
}

}  // namespace
}  // namespace ZeltTransitionEngine
