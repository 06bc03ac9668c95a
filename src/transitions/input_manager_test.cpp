/*
 * Drives an InputManager with synthetic mouse and finger events and checks which listener receives
 * which calls. The fixture loads a small scene, runs one frame and then keeps a pointer to the
 * manager. Each helper sends one event and runs one frame, so a test reads as a frame-by-frame
 * script. Listeners append their calls as text to a log, and the tests compare that log with the
 * exact sequence expected.
 */
#include "transitions/input_manager.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui_test_support.h"
#include "transitions/transitions_test_support.h"

namespace ZeltTransitionEngine {
namespace {

using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;
using Kelo::Platform::Rect;
using Kelo::Platform::Vec2;
using Kelo::Platform::Testing::Finger;
using Kelo::Platform::Testing::Frame;
using Kelo::Platform::Testing::MouseButton;
using Kelo::Platform::Testing::MouseMove;
using Log = std::vector<std::string>;
using nlohmann::json;

// The screen pixel of a world point under the tests' camera (192 pixels per unit).
Vec2 ScreenOf(Vec2 world) {
  // Screen y grows downwards while world y grows upwards, hence the minus sign. World (0.5, 0.5)
  // becomes pixel (636, 864).
  return {540 + 192 * world.x, 960 - 192 * world.y};
}

std::string Point(Vec2 p) {
  // Rounding to thousandths hides the float error of the trip through pixels. Adding 0.0f turns a
  // negative zero into a plain zero, which would otherwise print as "-0" and break the text
  // comparison.
  auto round = [](float v) { return std::round(v * 1000) / 1000 + 0.0f; };
  std::ostringstream out;
  out << "(" << round(p.x) << "," << round(p.y) << ")";
  return out.str();
}

// A listener covering a world rectangle, standing at `position`.
class BoxListener : public InputDragListener {
 public:
  BoxListener(Log& log, std::string name, Rect area, Vec2 position)
      : log_(&log), name_(std::move(name)), area_(area), position_(position) {}
  bool isIn(Vec2 world) override { return area_.Contains(world); }
  Vec2 getPosition() override { return position_; }
  void down(Vec2 p) override { log_->push_back(name_ + ".down" + Point(p)); }
  void drag(Vec2 p) override { log_->push_back(name_ + ".drag" + Point(p)); }
  void release(Vec2 p) override { log_->push_back(name_ + ".release" + Point(p)); }

 protected:
  Log* log_;
  std::string name_;
  Rect area_;
  Vec2 position_;
};

// The same as a component, so it can be destroyed with its object.
class BoxListenerComponent : public Kelo::Platform::Component, public BoxListener {
 public:
  // The log is static because the component is built without arguments and so cannot be handed
  // one. It also outlives the component, which lets a test read the calls after the object has
  // been destroyed.
  static Log& Calls() {
    static Log log;
    return log;
  }
  BoxListenerComponent() : BoxListener(Calls(), "C", {-1, -1, 2, 2}, {0, 0}) {}
};

class InputManagerTest : public ::testing::Test {
 protected:
  // scenes_ is declared before engine_ because the engine's options are built from its root. The
  // component types are registered before the scene that names one of them is loaded. The static
  // call log is cleared here since it would otherwise carry entries over from an earlier test.
  InputManagerTest() : engine_(EngineOptions{scenes_.root()}) {
    RegisterTransitionComponents(engine_.registry());
    engine_.registry().Register<BoxListenerComponent>("BoxListenerComponent");
    BoxListenerComponent::Calls().clear();
    scenes_.Write("input",
                  json::array({Testing::CameraObject(),
                               {{"name", "Input"}, {"components", {{{"type", "InputManager"}}}}},
                               {{"name", "Card"}}}));
    engine_.scenes().Load("input");
    engine_.Tick(16);
    manager_ = engine_.scenes().active()->Find("Input")->GetComponent<InputManager>();
  }

  void Mouse(bool down, Vec2 world) { Frame(engine_, {MouseButton(down, ScreenOf(world))}); }
  void MouseTo(Vec2 world) { Frame(engine_, {MouseMove(ScreenOf(world))}); }
  void Touch(Uint32 type, SDL_FingerID id, Vec2 world) {
    Frame(engine_, {Finger(type, id, ScreenOf(world))});
  }

  Testing::TempScenes scenes_;
  Engine engine_;
  InputManager* manager_ = nullptr;
  Log log_;
  // A covers [-1, 1] x [-1, 1] and stands at the origin; B covers [0, 2] x [0, 2] at (1, 1).
  BoxListener a_{log_, "A", {-1, -1, 2, 2}, {0, 0}};
  // Declared after log_, whose address both listeners keep. The two boxes share the square [0, 1]
  // x [0, 1], so a press there could go to either listener.
  BoxListener b_{log_, "B", {0, 0, 2, 2}, {1, 1}};
};

TEST_F(InputManagerTest, TheListenerAddedFirstWinsAndGetsPointsRelativeToWhereItStood) {
  struct Case {
    bool aFirst;
    Log expected;
  };
  // The press at (0.5, 0.5) lies in both boxes, so only the order of adding decides. B stands at
  // (1, 1) and therefore sees (-0.5, -0.5). The later point (1.5, 0.25) is outside A, yet A still
  // gets its drag and release, because the pick holds for the whole gesture.
  const std::vector<Case> cases = {
      {true, {"A.down(0.5,0.5)", "A.drag(0.5,0.5)", "A.drag(1.5,0.25)", "A.release(1.5,0.25)"}},
      {false,
       {"B.down(-0.5,-0.5)", "B.drag(-0.5,-0.5)", "B.drag(0.5,-0.75)", "B.release(0.5,-0.75)"}}};
  for (const Case& c : cases) {
    log_.clear();
    manager_->AddListener(c.aFirst ? a_ : b_);
    manager_->AddListener(c.aFirst ? b_ : a_);
    Mouse(true, {0.5f, 0.5f});
    EXPECT_TRUE(manager_->inputActive());
    EXPECT_EQ(manager_->selected(), c.aFirst ? static_cast<InputDragListener*>(&a_) : &b_);
    Frame(engine_, {});  // held still: the drag repeats the point
    MouseTo({1.5f, 0.25f});
    Mouse(false, {1.5f, 0.25f});
    EXPECT_EQ(log_, c.expected);
    EXPECT_FALSE(manager_->inputActive());
    EXPECT_EQ(manager_->selected(), nullptr);
    // Both are removed so that the next case starts with an empty list and its own order of adding
    // counts.
    manager_->RemoveListener(a_);
    manager_->RemoveListener(b_);
  }
}

TEST_F(InputManagerTest, AMouseGestureOverNothingLastsUntilTheReleaseWithoutPicking) {
  manager_->AddListener(a_);
  // The press misses A, but the gesture still counts as active. That is what keeps the later move
  // onto A from picking it.
  Mouse(true, {-2, -2});
  EXPECT_TRUE(manager_->inputActive());
  MouseTo({0, 0});  // onto A: not picked mid-gesture
  Mouse(false, {0, 0});
  EXPECT_FALSE(manager_->inputActive());
  EXPECT_TRUE(log_.empty());
  // A click pressed and released within one frame is a whole gesture.
  Frame(engine_,
        {MouseButton(true, ScreenOf({0.25f, 0})), MouseButton(false, ScreenOf({0.25f, 0}))});
  // No drag appears between the two calls because no frame passed with the button held.
  EXPECT_EQ(log_, (Log{"A.down(0.25,0)", "A.release(0.25,0)"}));
  EXPECT_FALSE(manager_->inputActive());
}

TEST_F(InputManagerTest, ASecondFingerIsIgnoredAndLiftingTheTrackedOneReleases) {
  manager_->AddListener(a_);
  Touch(SDL_FINGERDOWN, 1, {0.5f, 0});
  // Finger 2 lands outside A, and the log shows only another drag at finger 1's unchanged point
  // for this frame.
  Touch(SDL_FINGERDOWN, 2, {-2, 3});
  Touch(SDL_FINGERMOTION, 1, {0.75f, 0.25f});
  Touch(SDL_FINGERUP, 1, {0.75f, 0.25f});  // still reported this frame, as ended
  EXPECT_TRUE(manager_->inputActive());
  Frame(engine_, {});  // gone now, while finger 2 stays down
  EXPECT_FALSE(manager_->inputActive());
  // One entry for each of the five frames: the frame in which finger 1 lifts still logs a drag,
  // and the release follows a frame later at the last known point.
  EXPECT_EQ(log_, (Log{"A.down(0.5,0)", "A.drag(0.5,0)", "A.drag(0.75,0.25)", "A.drag(0.75,0.25)",
                       "A.release(0.75,0.25)"}));
  // The remaining finger is tracked from the next frame; it touches nothing.
  Frame(engine_, {});
  EXPECT_EQ(manager_->activeTouchId(), 2);
  EXPECT_FALSE(manager_->inputActive());
  EXPECT_EQ(log_.size(), 5u);
}

// Unlike a mouse press over nothing, a finger that starts outside every listener is tracked
// without making input active, so it can still pick one up. A's left edge is at x = -1: -2 and
// -1.5 miss it, -0.5 hits.
TEST_F(InputManagerTest, AFingerSlidingOntoAListenerPicksItUp) {
  manager_->AddListener(a_);
  Touch(SDL_FINGERDOWN, 7, {-2, 0});
  Touch(SDL_FINGERMOTION, 7, {-1.5f, 0});
  EXPECT_FALSE(manager_->inputActive());
  EXPECT_EQ(manager_->activeTouchId(), 7);
  Touch(SDL_FINGERMOTION, 7, {-0.5f, 0});
  EXPECT_TRUE(manager_->inputActive());
  Touch(SDL_FINGERUP, 7, {-0.5f, 0});
  // The release needs this extra frame, since the lifted finger is still reported in the frame
  // before.
  Frame(engine_, {});
  EXPECT_EQ(log_, (Log{"A.down(-0.5,0)", "A.drag(-0.5,0)", "A.release(-0.5,0)"}));
}

TEST_F(InputManagerTest, AnInactiveManagerIgnoresInput) {
  manager_->AddListener(a_);
  manager_->active = false;
  Mouse(true, {0, 0});
  Touch(SDL_FINGERDOWN, 1, {0, 0});
  EXPECT_FALSE(manager_->inputActive());
  EXPECT_TRUE(log_.empty());
}

TEST_F(InputManagerTest, ADestroyedListenerComponentIsDropped) {
  Kelo::Platform::GameObject& card = *engine_.scenes().active()->Find("Card");
  auto& listener = card.AddComponent<BoxListenerComponent>();
  manager_->AddListener(a_);
  manager_->AddListener(listener);
  // A was added first and also covers the origin, so the press reaches the component only if this
  // removal took effect.
  manager_->RemoveListener(a_);
  Mouse(true, {0, 0});
  EXPECT_EQ(manager_->selected(), &listener);
  engine_.scenes().active()->Destroy(card);
  Frame(engine_, {});  // destroyed at the end of this frame
  Mouse(false, {0, 0});
  EXPECT_EQ(manager_->selected(), nullptr);
  EXPECT_EQ(manager_->listenerCount(), 0u);
  // The drag comes from the frame that ends with the destruction. No release follows, because the
  // manager has dropped the listener by then.
  EXPECT_EQ(BoxListenerComponent::Calls(), (Log{"C.down(0,0)", "C.drag(0,0)"}));
}

}  // namespace
}  // namespace ZeltTransitionEngine
