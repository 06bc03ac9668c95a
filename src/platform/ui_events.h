// UI pointer routing: the raycast from a screen point to the graphics under it, and the
// dispatch of the pointer (mouse button 0, or one touch) to widgets.
//
// A press goes to the press handler nearest to the topmost hit graphic (its own object or an
// ancestor); a movement beyond dragThreshold starts a drag on the nearest drag handler, which
// takes the gesture away from a different press handler (that one gets OnPointerUp and no
// click). A release sends OnPointerUp, then OnPointerClick when the release is over the same
// press handler and no drag took the gesture, then OnEndDrag. Only one pointer is followed at a
// time: other touches are ignored until it lifts. Handlers destroyed mid-gesture are skipped.
//
// Keyboard text goes to the one text handler that holds the focus (a text field the player
// tapped), after the frame's pointer events. A press that reaches anything else takes the focus
// away. While a handler holds the focus SDL's text input is on (the on-screen keyboard of a
// phone shows); it is off otherwise.
// Thread: main only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene_drawing.h"

namespace Kelo::Platform {

class Engine;
class Component;
class GameObject;
class Graphic;

struct PointerEvent {
  Vec2 position;                // screen pixels
  Vec2 pressPosition;           // where the gesture began
  Vec2 delta;                   // since the previous event of the gesture
  std::int64_t pointerId = -1;  // -1 for the mouse, else the finger id
};

// Implemented by widget components (next to Component) that react to the pointer.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPress() const { return true; }
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

// Implemented by widget components that take keyboard text while they hold the focus.
class TextHandler {
 public:
  virtual ~TextHandler() = default;
  virtual void OnText(const TextEvent& event) = 0;
  // The focus went elsewhere (another handler, a press on something else, or nullptr).
  virtual void OnFocusLost() {}
};

struct RaycastHit {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
};

class UiEvents {
 public:
  explicit UiEvents(Engine& engine) : engine_(engine) {}

  // Graphics with raycastTarget under `screen`, topmost first (in reverse draw order), inside
  // their masks, not in a group that blocks raycasts, not behind the camera.
  std::vector<RaycastHit> RaycastAll(Vec2 screen);
  // The topmost hit object, or nullptr.
  GameObject* RaycastTopmost(Vec2 screen);
  // The press handler a press at `screen` would reach, or nullptr.
  PointerHandler* PickHandler(Vec2 screen);

  // Routes this frame's pointer input, then its keyboard text (called by Engine::Tick).
  void Process();

  // Gives the keyboard focus to `handler`, the interface of the component `owner` (both null:
  // nobody). The previous holder, when another, is told OnFocusLost first. The focus goes
  // with its component when that is destroyed.
  void SetTextFocus(Component* owner, TextHandler* handler);
  // The holder of the focus, or nullptr.
  TextHandler* textFocus() const { return focus_.get(); }
  // A gesture is in progress.
  bool pointerActive() const { return active_; }

  float dragThreshold = 10;

 private:
  struct Target {
    Ref<Component> component;
    PointerHandler* handler = nullptr;
    PointerHandler* get() const { return component ? handler : nullptr; }
  };
  struct FocusTarget {
    Ref<Component> component;
    TextHandler* handler = nullptr;
    TextHandler* get() const { return component ? handler : nullptr; }
  };
  Target FindHandler(GameObject* from, bool drag) const;
  void RoutePointer();
  void RouteText();
  void Press(Vec2 position);
  void Move(Vec2 position);
  void Release(Vec2 position);

  Engine& engine_;
  std::vector<DrawItem> items_;
  bool active_ = false;
  std::int64_t pointerId_ = -1;
  Vec2 pressPosition_, lastPosition_;
  Target press_, drag_;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  FocusTarget focus_;
};

}  // namespace Kelo::Platform
