/*
 * Runs animators inside a real engine, stepped by hand with exact frame times, and checks the
 * state, the animated properties and the messages received. The fixture builds one object with a
 * sprite, a recorder and an animator, and each test reads the recorder's log to see which clip
 * events arrived. The last test needs no engine: it feeds malformed JSON straight to the parser
 * and looks at the messages.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene_builder.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Recorder;
using Log = std::vector<std::string>;

// The Base layer covers conditions, a negated bool, an any-state trigger and an exit time. The
// Pulse layer has neither transitions nor a default, so it stays in Beat and shows that layers
// keep time independently. Both send Ping, told apart by the argument.
const nlohmann::json kController = R"({
  "parameters": {"Active": "bool", "Take": "trigger"},
  "clips": {
    "idle": {"length": 1, "loop": true, "tracks": [{"property": "alpha", "keys": [[0, 0.2]]}]},
    "lit": {"length": 0.5,
            "tracks": [{"property": "position.x", "keys": [[0, 0], [0.5, 10]]},
                       {"path": "Glow", "property": "active", "keys": [[0, false], [0.2, true]]}],
            "events": [{"time": 0.25, "operation": "Ping", "argument": "half"}]},
    "taken": {"length": 0.2, "tracks": [{"property": "scale", "keys": [[0, 1], [0.2, 2]]}]},
    "pulse": {"length": 0.1, "loop": true, "events": [{"time": 0.05, "operation": "Ping", "argument": "beat"}]}
  },
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": [{"name": "Idle", "clip": "idle"}, {"name": "Lit", "clip": "lit"},
                {"name": "Taken", "clip": "taken"}, {"name": "Done"}],
     "transitions": [{"from": "Idle", "to": "Lit", "when": ["Active"]},
                     {"from": "Lit", "to": "Idle", "when": ["!Active"]},
                     {"from": "*", "to": "Taken", "when": ["Take"]},
                     {"from": "Taken", "to": "Done", "exitTime": 1}]},
    {"name": "Pulse", "states": [{"name": "Beat", "clip": "pulse"}]}
  ]
})"_json;

class AnimatorTest : public ::testing::Test {
 protected:
  // The recorder type is registered before the scene that uses it is loaded. The log is emptied
  // last, so entries from loading do not count.
  AnimatorTest() : engine_(EngineOptions{content_.root()}) {
    Testing::RegisterRecorder(engine_);
    content_.WriteScene("anim", {{"objects",
                                  {{{"name", "Beacon"},
                                    {"components",
                                     {{{"type", "SpriteRenderer"}, {"size", {1, 1}}},
                                      {{"type", "Recorder"}},
                                      {{"type", "Animator"}, {"controller", kController}}}},
                                    {"children", {{{"name", "Glow"}, {"active", false}}}}}}}});
    scene_ = &engine_.scenes().Load("anim");
    beacon_ = scene_->Find("Beacon");
    animator_ = beacon_->GetComponent<Animator>();
    Recorder::Log().clear();
  }
  // Steps the engine by `ms` of game time.
  void Step(double ms) { engine_.Tick(ms); }
  std::string State(int layer = 0) const { return animator_->GetCurrentState(layer).state; }
  // Keeps only entries such as "Beacon.Ping(half)", since the recorder may log other calls too.
  Log Pings() const {
    Log out;
    for (const auto& entry : Recorder::Log())
      if (entry.find(".Ping(") != std::string::npos) out.push_back(entry);
    return out;
  }

  // Declared before engine_, which is built from its root and must be destroyed first.
  Testing::TempContent content_;
  Engine engine_;
  Scene* scene_;
  GameObject* beacon_;
  Animator* animator_;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsAndClipsApplyOnASteppedClock) {
  Step(100);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(beacon_->GetComponent<SpriteRenderer>()->color.a, 0.2f);

  animator_->SetBool("Active", true);
  Step(100);
  EXPECT_EQ(State(), "Lit");
  // The frame's 0.1 s went to Idle before the transition, so Lit starts at exactly 0.
  EXPECT_FLOAT_EQ(animator_->GetCurrentState().normalizedTime, 0);
  Step(100);
  // 0.1 s into a 0.5 s move from 0 to 10 gives 2; the glow's key at 0.2 s is not reached yet.
  EXPECT_FLOAT_EQ(beacon_->transform.position.x, 2);
  EXPECT_FALSE(scene_->Find("Beacon/Glow")->activeSelf());
  Step(200);  // 0.3 s into the clip: the event at 0.25 has fired, the glow is on
  EXPECT_NEAR(beacon_->transform.position.x, 6, 1e-4);
  EXPECT_TRUE(scene_->Find("Beacon/Glow")->activeSelf());
  Step(1000);
  EXPECT_FLOAT_EQ(beacon_->transform.position.x, 10) << "a finished clip holds its last keys";

  animator_->SetBool("Active", false);
  Step(100);
  EXPECT_EQ(State(), "Idle");

  animator_->SetTrigger("Take");
  Step(100);
  EXPECT_EQ(State(), "Taken") << "any state leads to Taken";
  Step(100);
  // Half of the 0.2 s clip has passed, halfway from scale 1 to 2.
  EXPECT_FLOAT_EQ(beacon_->transform.scale.x, 1.5f);
  Step(100);  // the clip reaches its end: the exit-time transition follows
  EXPECT_EQ(State(), "Done");
  // A trigger still set would lead from Done back to Taken, as that transition starts from any
  // state.
  Step(100);
  EXPECT_EQ(State(), "Done") << "the trigger was consumed";
  const Log pings = Pings();
  // The other layer's beats are in the list as well; comparing the whole entry leaves them out.
  EXPECT_EQ(std::count(pings.begin(), pings.end(), "Beacon.Ping(half)"), 1);
}

TEST_F(AnimatorTest, LayerStateIsReadAndRestoredWithoutBlendingOrSkippedEvents) {
  animator_->SetBool("Active", true);
  // This frame only takes the transition into Lit at time 0. The next one moves 0.3 s into the 0.5
  // s clip, hence 0.6.
  Step(16);
  Step(300);
  const AnimatorStateInfo saved = animator_->GetCurrentState();
  EXPECT_EQ(saved.state, "Lit");
  EXPECT_NEAR(saved.normalizedTime, 0.6, 1e-5);

  // Switching the object off and on starts the animator over, as after a screen change.
  beacon_->SetActive(false);
  beacon_->SetActive(true);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(animator_->GetBool("Active"));

  // The event at 0.25 was sent on the way to 0.3 s; clearing the log makes any new Ping visible.
  Recorder::Log().clear();
  animator_->Play(saved.state, 0, saved.normalizedTime);
  // Checked before the next step, because the restart cleared Active and the next update takes the
  // transition back to Idle.
  EXPECT_EQ(State(), "Lit");
  EXPECT_NEAR(beacon_->transform.position.x, 6, 1e-4) << "applied at once";
  EXPECT_NEAR(animator_->GetCurrentState().normalizedTime, 0.6, 1e-5);
  // No game time passes, so neither layer crosses an event: Base stands at 0.3 s and the restarted
  // Pulse at 0.
  Step(0);
  EXPECT_TRUE(Pings().empty()) << "the skipped event at 0.25 is not sent";
}

TEST_F(AnimatorTest, LoopingClipSendsItsEventOncePerLoopEvenInLongFrames) {
  Step(16);  // starts the animator; the pulse loop is 0.1 s with an event at 0.05
  Recorder::Log().clear();
  Step(250);  // from 0.016 to 0.266 s: loops 0, 1 and 2 pass 0.05, 0.15, 0.25
  const Log pings = Pings();
  EXPECT_EQ(std::count(pings.begin(), pings.end(), "Beacon.Ping(beat)"), 3);
  EXPECT_EQ(animator_->GetCurrentState(1).state, "Beat");
  // 0.266 s divided by the 0.1 s clip; completed loops stay in the number.
  EXPECT_NEAR(animator_->GetCurrentState(1).normalizedTime, 2.66, 1e-3);
}

// Each case holds a controller with one mistake and a part of the message it must cause.
// Everything parsed before the mistake has to be valid, or another error would come first.
TEST(AnimatorControllerTest, MalformedControllersNameThePlace) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"layers": []})", "at least one layer"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
       "ctl.layers[0].transitions[0].to: no state \"B\""},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "when": ["Go"]}]}]})",
       "no parameter \"Go\""},
      {R"({"parameters": {"Go": "trigger"}, "layers": [{"states": [{"name": "A"}],
          "transitions": [{"to": "A", "when": ["!Go"]}]}]})",
       "a trigger cannot be negated"},
      {R"({"layers": [{"states": [{"name": "A", "clip": {"tracks": [{"property": "wobble", "keys": [[0, 1]]}]}}]}]})",
       "unknown property \"wobble\""},
      {R"({"layers": [{"states": [{"name": "A", "clip": {"tracks": [{"property": "sprite", "keys": [[0, 1]]}]}}]}]})",
       "a sprite key holds a path"},
  };
  for (const Case& c : cases) {
    try {
      ParseAnimatorController(nlohmann::json::parse(c.json), "ctl");
      // Reached only if the parser accepted the JSON.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Kelo::Platform
