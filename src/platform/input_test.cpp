/*
 * Checks how raw SDL events become the per-frame state of Input, with no engine or window. The
 * fixture sets the screen size and scale once, and its Frame helper opens a frame before handing
 * over the events. Expectations after a Frame call therefore read the state of that frame. Several
 * tests run further frames, often empty ones, to tell what lasts for one frame from what persists.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/ui_test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Finger;
using Testing::MouseButton;

class InputTest : public ::testing::Test {
 protected:
  // A drawable of 1080 x 1920 pixels with two pixels to a window unit each way, so mouse positions
  // double: {100, 200} reads as {200, 400}.
  InputTest() { input_.SetScreen({1080, 1920}, {2, 2}); }
  void Frame(std::initializer_list<SDL_Event> events) {
    // Must come before the events: it ends the one-frame states of the previous frame, which would
    // otherwise mix with the new ones.
    input_.BeginFrame();
    for (const SDL_Event& e : events) input_.Handle(e);
  }
  Input input_;
};

TEST_F(InputTest, MouseButtonZeroIsDownHeldAndUpForOneFrameEach) {
  Frame({MouseButton(true, {100, 200})});
  EXPECT_TRUE(input_.GetMouseButtonDown());
  EXPECT_TRUE(input_.GetMouseButton());
  EXPECT_EQ(input_.mousePosition(), (Vec2{200, 400})) << "window units scaled to drawable pixels";
  // With no events the press is no longer new, but the button still counts as held until its
  // release arrives.
  Frame({});
  EXPECT_FALSE(input_.GetMouseButtonDown());
  EXPECT_TRUE(input_.GetMouseButton());
  Frame({MouseButton(false, {100, 210})});
  EXPECT_TRUE(input_.GetMouseButtonUp());
  EXPECT_FALSE(input_.GetMouseButton());

  SDL_Event right = MouseButton(true, {1, 1});
  right.button.button = SDL_BUTTON_RIGHT;
  SDL_Event fromTouch = MouseButton(true, {1, 1});
  // SDL marks the mouse events it makes from touches with this id. Counting them would report one
  // tap twice, as a touch and as a click.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  Frame({right, fromTouch});
  EXPECT_FALSE(input_.GetMouseButtonDown())
      << "other buttons and touch-made clicks are not button 0";
  EXPECT_TRUE(input_.events().empty());
}

TEST_F(InputTest, TouchesKeepTheirFingerIdsThroughTheirPhases) {
  Frame({Finger(SDL_FINGERDOWN, 11, {108, 192}), Finger(SDL_FINGERDOWN, 12, {540, 960})});
  ASSERT_EQ(input_.touchCount(), 2);
  EXPECT_TRUE(input_.touchSupported());
  EXPECT_EQ(input_.GetTouch(0).fingerId, 11);
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
  // Compared with a tolerance because SDL gives finger positions as fractions of the window, and
  // 108 / 1080 has no exact float form.
  EXPECT_NEAR(input_.GetTouch(0).position.x, 108, 1e-3);

  // Only finger 12 moves, from x 540 to 560, hence the delta of 20; finger 11 must turn Stationary
  // without an event of its own.
  Frame({Finger(SDL_FINGERMOTION, 12, {560, 960})});
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_NEAR(input_.GetTouch(1).delta.x, 20, 1e-3);

  Frame({Finger(SDL_FINGERUP, 11, {108, 192})});
  // A lifted finger stays listed for the frame in which it ends. It is gone in the next one, and
  // finger 12 moves up to index 0.
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
  Frame({});
  ASSERT_EQ(input_.touchCount(), 1);
  EXPECT_EQ(input_.GetTouch(0).fingerId, 12);

  // A tap that begins and ends within one frame is still seen as Began, then Ended.
  Frame({Finger(SDL_FINGERDOWN, 13, {10, 10}), Finger(SDL_FINGERUP, 13, {10, 10})});
  ASSERT_EQ(input_.touchCount(), 2);
  EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Began);
  // The release came in the previous frame but was held back, so Ended shows now, and the touch
  // leaves the list a frame later.
  Frame({});
  EXPECT_EQ(input_.GetTouch(1).phase, TouchPhase::Ended);
  Frame({});
  EXPECT_EQ(input_.touchCount(), 1);
}

TEST_F(InputTest, BackKeyAndEventsInArrivalOrder) {
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  SDL_Event repeat = escape;
  repeat.key.repeat = 1;
  // Mouse, key and touch are mixed on purpose: the event list must keep their arrival order and
  // not group them by device.
  Frame({MouseButton(true, {5, 5}), escape, Finger(SDL_FINGERDOWN, 3, {0, 0})});
  EXPECT_TRUE(input_.backKeyDown());
  ASSERT_EQ(input_.events().size(), 3u);
  EXPECT_EQ(input_.events()[0].kind, InputEvent::Kind::MouseDown);
  EXPECT_EQ(input_.events()[1].kind, InputEvent::Kind::Back);
  EXPECT_EQ(input_.events()[2].kind, InputEvent::Kind::TouchDown);
  EXPECT_EQ(input_.events()[2].fingerId, 3);
  Frame({repeat});
  EXPECT_FALSE(input_.backKeyDown()) << "a held key does not repeat the back action";
}

TEST_F(InputTest, KeysAndControllerButtonsAreListedPerFrameAndTheStickKept) {
  const auto key = [](SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  };
  const auto button = [](int which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(which);
    return e;
  };
  const auto axis = [](int which, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(which);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
  };
  // The repeated left arrow must not be listed twice. SDL's stick y grows downwards, so -32768 has
  // to come out as +1, and both uneven ends of the range must map to exactly 1.
  Frame({key(SDLK_LEFT), key(SDLK_2), key(SDLK_LEFT, true), button(SDL_CONTROLLER_BUTTON_A),
         axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
  EXPECT_EQ(input_.keysDown(), (std::vector<SDL_Keycode>{SDLK_LEFT, SDLK_2}));
  EXPECT_TRUE(input_.GetKeyDown(SDLK_2));
  EXPECT_FALSE(input_.GetKeyDown(SDLK_RETURN));
  EXPECT_EQ(input_.controllerButtonsDown(), std::vector<int>{SDL_CONTROLLER_BUTTON_A});
  EXPECT_FALSE(input_.backKeyDown()) << "A is no back button";
  EXPECT_FLOAT_EQ(input_.controllerStick().x, 1);
  EXPECT_FLOAT_EQ(input_.controllerStick().y, 1) << "pushed up is +y, as the world's up";

  Frame({button(SDL_CONTROLLER_BUTTON_B)});
  EXPECT_TRUE(input_.keysDown().empty());
  EXPECT_TRUE(input_.backKeyDown()) << "B goes back as the back key does";
  // SDL reports an axis only when it changes, so the value has to carry over frames without
  // events.
  EXPECT_FLOAT_EQ(input_.controllerStick().x, 1) << "the stick stays where it was left";

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // No axis event brings the stick back to the centre here, so the removal itself must reset it.
  Frame({removed});
  EXPECT_FLOAT_EQ(input_.controllerStick().Length(), 0) << "a controller unplugged lets go";
}

}  // namespace
}  // namespace Kelo::Platform
