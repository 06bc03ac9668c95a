// Pointer and key input, gathered from SDL events once per frame.
//
// The mouse is button 0 (the left button); touches are tracked by SDL finger id. Mouse events
// that SDL synthesises from touches, and touches it synthesises from the mouse, are ignored, so
// a touch is never seen twice. Positions are screen pixels (origin top left, y down) of the
// drawable area. The back key is Android's back button, Escape, or a game controller's B or
// Back button.
//
// Keys and game-controller buttons that went down are listed per frame (auto-repeats are not),
// so a component can read them as commands; the left stick of the game controllers is kept as
// a position (the most recent controller to move it wins).
//
// Per-frame state follows the usual rules: "down" and "up" are true only in the frame the
// transition happened, "held" while the button is pressed. A touch is reported with phase Began
// in its first frame and Ended in its last (the frame after the finger lifted when it lifted in
// the frame it began), then disappears. Thread: main only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/math.h"

namespace Kelo::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  std::int64_t fingerId = -1;
  Vec2 position;
  Vec2 delta;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Keyboard text for the focused text field (input_field.h): typed characters as SDL reports
// them (SDL_TEXTINPUT, UTF-8, possibly several characters at once), the backspace key (with
// its auto-repeat) and Enter (Return or the keypad's Enter).
struct TextEvent {
  enum class Kind { Text, Backspace, Submit };
  Kind kind;
  std::string text;  // Kind::Text only
};

struct InputEvent {
  enum class Kind { MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, Back };
  Kind kind;
  std::int64_t fingerId = -1;  // -1 for the mouse and the back key
  Vec2 position;
};

class Input {
 public:
  // Starts a frame: clears the one-frame transitions and the event list, retires ended touches.
  void BeginFrame();
  // Feeds one SDL event. Only pointer, touch, key and text-input events are looked at.
  void Handle(const SDL_Event& event);
  // Size of the drawable area in pixels, and the ratio of drawable pixels to window
  // coordinates (greater than 1 on high-density displays). Touch positions are scaled by the
  // former, mouse positions by the latter.
  void SetScreen(Vec2 drawableSize, Vec2 pixelsPerWindowUnit);

  // Mouse button 0.
  bool mousePresent() const { return true; }
  bool GetMouseButtonDown() const { return mouseDown_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonUp() const { return mouseUp_; }
  Vec2 mousePosition() const { return mousePosition_; }

  // Touches, in the order the fingers went down.
  bool touchSupported() const;
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }

  bool backKeyDown() const { return backDown_; }

  // Keys that went down this frame, in arrival order (SDL key codes; no auto-repeat).
  const std::vector<SDL_Keycode>& keysDown() const { return keysDown_; }
  bool GetKeyDown(SDL_Keycode key) const;
  // Game-controller buttons (SDL_GameControllerButton) that went down this frame.
  const std::vector<int>& controllerButtonsDown() const { return buttonsDown_; }
  // The left stick, each axis in -1..1, x to the right and y up; (0, 0) at rest or without a
  // controller.
  Vec2 controllerStick() const { return stick_; }

  // Every pointer, touch and back-key event of this frame, in arrival order.
  const std::vector<InputEvent>& events() const { return events_; }
  // The keyboard text of this frame, in arrival order.
  const std::vector<TextEvent>& textEvents() const { return textEvents_; }

 private:
  Touch* FindTouch(std::int64_t fingerId);

  Vec2 drawableSize_{1080, 1920};
  Vec2 pixelScale_{1, 1};
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  Vec2 mousePosition_;
  bool backDown_ = false;
  std::vector<SDL_Keycode> keysDown_;
  std::vector<int> buttonsDown_;
  Vec2 stick_;
  bool touchSeen_ = false;
  std::vector<Touch> touches_;
  std::vector<std::int64_t> endNextFrame_;  // fingers that began and lifted in one frame
  std::vector<InputEvent> events_;
  std::vector<TextEvent> textEvents_;
};

}  // namespace Kelo::Platform
