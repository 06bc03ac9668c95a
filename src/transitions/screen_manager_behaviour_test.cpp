/*
 * Runs the component inside a real engine: a JSON scene is written to a temporary folder, loaded
 * and ticked, so that settings, reference binding, start order and screen changes are tested
 * together. The tests play the part of the screens by calling the change callback that each
 * LoggingScreen was given. Ticks are in milliseconds while the game clock and the interlude
 * duration are in seconds.
 */
#include "transitions/screen_manager_behaviour.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "transitions/animation_driven_interlude.h"
#include "transitions/screen.h"
#include "transitions/transitions_test_support.h"

namespace ZeltTransitionEngine {
namespace {

using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;
using Kelo::Platform::GameObject;
using nlohmann::json;

// A screen that logs its calls and keeps its change callback for the test to call.
class LoggingScreen : public Kelo::Platform::Component, public Screen {
 public:
  // One log serves all instances, because the engine creates the screens and the test can't pass
  // them one. Being static it outlives each test, so the fixture clears it.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  void OnStart() override { Log().push_back(gameObject().name() + ".OnStart"); }
  void onEnd(ScreenReadyToChange action) override { leave = std::move(action); }
  void End() override { Log().push_back(gameObject().name() + ".End"); }
  ScreenReadyToChange leave;
};

json Screen(const std::string& name) {
  return {{"name", name}, {"components", {{{"type", "LoggingScreen"}}}}};
}

// A: next B, with an animated interlude A to B; B: next A, with a plain interlude B to A.
json GraphScene() {
  // The Play trigger leads from any state to Playing, so finding the animator in Playing proves
  // that the interlude fired its trigger.
  const json controller = {
      {"parameters", {{"Play", "trigger"}}},
      {"layers",
       {{{"default", "Idle"},
         {"states", {{{"name", "Idle"}}, {{"name", "Playing"}}}},
         {"transitions", {{{"from", "*"}, {"to", "Playing"}, {"when", {"Play"}}}}}}}}};
  return json::array(
      {{{"name", "Manager"},
        {"components",
         {{{"type", "ScreenManagerBehaviour"},
           {"firstScreen", "A"},
           {"screens",
            {{{"name", "A"}, {"screenObject", "ScreenA"}, {"nextScreens", {"B"}}},
             {{"name", "B"}, {"screenObject", "ScreenB"}, {"nextScreens", {"A"}}}}},
           {"interludes",
            {{{"interludeObject", "Fade"}, {"from", "A"}, {"to", "B"}},
             {{"interludeObject", "Flash"}, {"from", "B"}, {"to", "A"}}}}}}}},
       Screen("ScreenA"),
       Screen("ScreenB"),
       {{"name", "Fade"},
        {"components",
         {{{"type", "AnimationDrivenInterlude"},
           {"targetObject", {"Fade/Curtain"}},
           {"animator", "Fade/Curtain"},
           {"triggerName", "Play"},
           {"interludeDuration", 0.25}}}},
        {"children",
         {{{"name", "Curtain"},
           {"active", false},
           {"components", {{{"type", "Animator"}, {"controller", controller}}}}}}}},
       {{"name", "Flash"},
        {"components", {{{"type", "InterludeBehaviour"}, {"target", "Flash/Light"}}}},
        {"children", {{{"name", "Light"}, {"active", false}}}}}});
}

class ScreenManagerBehaviourTest : public ::testing::Test {
 protected:
  // The component types must be registered before a test loads the scene, which names them by
  // their type strings.
  ScreenManagerBehaviourTest() : engine_(EngineOptions{scenes_.root()}) {
    RegisterTransitionComponents(engine_.registry());
    engine_.registry().Register<LoggingScreen>("LoggingScreen");
    LoggingScreen::Log().clear();
    scenes_.Write("graph", GraphScene());
  }
  GameObject& Find(const std::string& path) { return *engine_.scenes().active()->Find(path); }
  LoggingScreen& ScreenObject(const std::string& name) {
    return *Find(name).GetComponent<LoggingScreen>();
  }
  ScreenManager& Manager() {
    return Find("Manager").GetComponent<ScreenManagerBehaviour>()->screenManager;
  }

  // Declared before engine_, whose options need its root; it is also destroyed after the engine,
  // so the folder outlives it.
  Testing::TempScenes scenes_;
  Engine engine_;
};

// The first frame's step: with 0 the interlude starts at game time 0, and must end as well.
class AnimatedInterludeTest : public ScreenManagerBehaviourTest,
                              public ::testing::WithParamInterface<double> {};

TEST_P(AnimatedInterludeTest, RunsForItsDurationThenStartsItsScreen) {
  engine_.scenes().Load("graph");
  engine_.Tick(GetParam());
  EXPECT_TRUE(Manager().IsOn("A"));
  // Taken before the change request, since the interlude starts inside the leave call and no tick
  // comes between.
  const float started = static_cast<float>(engine_.clock().time());

  ScreenObject("ScreenA").leave("B");
  EXPECT_TRUE(Manager().IsOn("ATOB"));
  GameObject& curtain = Find("Fade/Curtain");
  EXPECT_TRUE(curtain.activeSelf());
  auto& interlude = *Find("Fade").GetComponent<AnimationDrivenInterlude>();
  EXPECT_EQ(interlude.startTime, started);

  // Ends at the first frame more than 0.25 s after the start.
  engine_.Tick(100);
  EXPECT_TRUE(curtain.GetComponent<Kelo::Platform::Animator>()->IsInState("Playing"));
  engine_.Tick(100);
  EXPECT_TRUE(Manager().IsOn("ATOB"));
  engine_.Tick(100);
  EXPECT_TRUE(Manager().IsOn("B"));
  EXPECT_FALSE(curtain.activeSelf());
  // The idle value has to be negative: in the run whose first step is 0, startTime 0 belongs to a
  // running interlude.
  EXPECT_EQ(interlude.startTime, -1);
  EXPECT_EQ(LoggingScreen::Log(),
            (std::vector<std::string>{"ScreenA.OnStart", "ScreenA.End", "ScreenB.OnStart"}));
}

INSTANTIATE_TEST_SUITE_P(FirstStep, AnimatedInterludeTest, ::testing::Values(100.0, 0.0));

// Reaches B through the animated interlude first, then takes the plain one back to A. The plain
// one has no duration, so it holds BTOA until EndInterlude is called.
TEST_F(ScreenManagerBehaviourTest, APlainInterludeShowsItsTargetUntilEndInterlude) {
  engine_.scenes().Load("graph");
  engine_.Tick(16);
  ScreenObject("ScreenA").leave("B");
  // Three frames of 0.1 s carry the animated interlude past its 0.25 s and on to B.
  for (int i = 0; i < 3; ++i) engine_.Tick(100);
  ASSERT_TRUE(Manager().IsOn("B"));
  // Registering the interlude B to A allowed that change a second time: B now has two nexts,
  // so it must name its target.
  EXPECT_THROW(ScreenObject("ScreenB").leave(std::nullopt), std::out_of_range);
  ScreenObject("ScreenB").leave("A");
  EXPECT_TRUE(Manager().IsOn("BTOA"));
  EXPECT_TRUE(Find("Flash/Light").activeSelf());
  // The change happens within this call, so the checks below need no tick.
  ScreenManagerBehaviour::EndInterlude(engine_);
  EXPECT_TRUE(Manager().IsOn("A"));
  EXPECT_FALSE(Find("Flash/Light").activeSelf());
}

TEST_F(ScreenManagerBehaviourTest, EndInterludeNeedsAScreenManagerInTheScenes) {
  scenes_.Write("empty", json::array({{{"name", "Nothing"}}}));
  engine_.scenes().Load("empty");
  engine_.Tick(16);
  EXPECT_THROW(ScreenManagerBehaviour::EndInterlude(engine_), std::logic_error);
}

}  // namespace
}  // namespace ZeltTransitionEngine
