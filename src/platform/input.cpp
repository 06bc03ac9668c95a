/*
 * Turns SDL events into state that can be polled and into ordered event lists for the current
 * frame. BeginFrame has to run before the frame's events are passed to Handle, since it clears the
 * one-frame flags and lists and moves the touches on to their next phase. Held state (the mouse
 * button, live touches, the stick) carries over between frames. SetScreen supplies the factors by
 * which Handle converts positions to drawable pixels, so it must be current before pointer events
 * arrive.
 */
#include "platform/input.h"

#include <algorithm>

namespace Kelo::Platform {

void Input::SetScreen(Vec2 drawableSize, Vec2 pixelsPerWindowUnit) {
  drawableSize_ = drawableSize;
  pixelScale_ = pixelsPerWindowUnit;
}

bool Input::touchSupported() const {
  // A touch already handled counts even if SDL lists no touch device.
  return touchSeen_ || SDL_GetNumTouchDevices() > 0;
}

// The pointer leads into touches_ and is invalid once a touch is added or removed.
Touch* Input::FindTouch(std::int64_t fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool Input::GetKeyDown(SDL_Keycode key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::BeginFrame() {
  mouseDown_ = mouseUp_ = backDown_ = false;
  events_.clear();
  keysDown_.clear();
  buttonsDown_.clear();
  textEvents_.clear();
  // Ended touches go before the delayed ends below are applied; the other way round, a quick tap
  // would vanish without showing its Ended phase. A tap within frame 1 reads Began in frame 1,
  // Ended in frame 2 and is gone in frame 3.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.delta = {0, 0};
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
      t.phase = TouchPhase::Stationary;
  }
  for (std::int64_t id : endNextFrame_)
    if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
  endNextFrame_.clear();
}

void Input::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      // Mouse events come in window units: at a pixel scale of 2, x = 100 becomes pixel 200.
      mousePosition_ = {e.button.x * pixelScale_.x, e.button.y * pixelScale_.y};
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) {
        mouseDown_ = mouseHeld_ = true;
      } else {
        mouseUp_ = true;
        mouseHeld_ = false;
      }
      events_.push_back(
          {down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, -1, mousePosition_});
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      mousePosition_ = {e.motion.x * pixelScale_.x, e.motion.y * pixelScale_.y};
      events_.push_back({InputEvent::Kind::MouseMove, -1, mousePosition_});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      touchSeen_ = true;
      const std::int64_t id = e.tfinger.fingerId;
      // SDL gives finger positions as fractions of the window: (0.5, 0.25) on 1080 x 1920 is pixel
      // (540, 480).
      const Vec2 position{e.tfinger.x * drawableSize_.x, e.tfinger.y * drawableSize_.y};
      Touch* touch = FindTouch(id);
      if (e.type == SDL_FINGERDOWN) {
        if (!touch) {
          touches_.push_back({id, position, {0, 0}, TouchPhase::Began});
        } else {  // a finger reused before its end was retired: start it afresh
          *touch = {id, position, {0, 0}, TouchPhase::Began};
          // Otherwise the end still queued for the earlier press would end the new one at the next
          // BeginFrame.
          std::erase(endNextFrame_, id);
        }
        events_.push_back({InputEvent::Kind::TouchDown, id, position});
        return;
      }
      // A move or lift of a finger whose press was not recorded changes nothing and adds no event.
      if (!touch) return;
      // Several moves can arrive in one frame, so they add up: 10 and then 5 pixels read as 15.
      touch->delta += position - touch->position;
      touch->position = position;
      if (e.type == SDL_FINGERMOTION) {
        // A finger that moves in its first frame stays Began, so readers of the phase do not miss
        // the press.
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        events_.push_back({InputEvent::Kind::TouchMove, id, position});
      } else {
        // Only the phase waits for the next frame; the TouchUp event is listed at once.
        if (touch->phase == TouchPhase::Began)
          endNextFrame_.push_back(id);
        else
          touch->phase = TouchPhase::Ended;
        events_.push_back({InputEvent::Kind::TouchUp, id, position});
      }
      return;
    }
    case SDL_TEXTINPUT:
      textEvents_.push_back({TextEvent::Kind::Text, e.text.text});
      return;
    case SDL_KEYDOWN:
      // Held backspace repeats, as in any text field; the other keys act once per press.
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        // Backspace goes to the text events alone; it does not appear in keysDown_ or GetKeyDown.
        textEvents_.push_back({TextEvent::Kind::Backspace, {}});
        return;
      }
      if (e.key.repeat) return;
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
        // Enter is also listed as a key below, so one press can reach both a text field and a key
        // command.
        textEvents_.push_back({TextEvent::Kind::Submit, {}});
      }
      keysDown_.push_back(e.key.keysym.sym);
      if (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE) {
        backDown_ = true;
        events_.push_back({InputEvent::Kind::Back, -1, {}});
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
      buttonsDown_.push_back(e.cbutton.button);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
          e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
        backDown_ = true;
        events_.push_back({InputEvent::Kind::Back, -1, {}});
      }
      return;
    case SDL_CONTROLLERAXISMOTION: {
      // Full scale is -32768..32767: both ends map to 1 in size.
      const float value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // Each event carries one axis, so the other keeps its last value. SDL's stick y grows
      // downwards and is negated to point up.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -value;
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // A removed controller sends no further axis events, so a tilted stick would otherwise stay
      // tilted. Any controller's removal recentres it.
      stick_ = {};
      return;
    default:
      return;
  }
}

}  // namespace Kelo::Platform
