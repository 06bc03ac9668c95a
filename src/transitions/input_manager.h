// InputManager: routes the pointer — mouse button 0, or one touch — to drag listeners
// hit-tested in world coordinates (the card, through its drag listener).
//
// Each frame, while `active`, the mouse path runs, then the touch path. A gesture belongs to
// the path that began it: the other path neither continues nor ends it, so a stale mouse
// position never reaches a listener dragged by a finger (and the reverse).
//
// Mouse: the button going down with no gesture in progress begins a gesture — even when no
// listener is hit, in which case it only ends at the button's release —, picks the listener
// under the pointer and sends it `down`; while it is held `drag` follows each frame; its
// release sends `release` (in the same frame as `down` for a click pressed and released
// within one frame).
// Touch: the first finger down is tracked; other fingers are ignored until it lifts. While it
// touches and no gesture is in progress, the pick is tried every frame (a finger sliding onto a
// listener picks it up) and a hit begins the gesture with `down`; then `drag` follows each
// frame; when the tracked finger has gone (even with other fingers still down) `release` is
// sent at its last position.
//
// Picking converts the screen point to the world through the main camera (depth 0) and takes
// the first listener, in the order added, whose isIn holds; its getPosition() then becomes the
// reference of the relative points sent. Without a main camera nothing is picked or sent.
//
// Listeners are not owned. A listener that is a platform Object (a component) is dropped
// automatically once destroyed; any other must be removed before it goes away.
//
// Scene settings: {"type": "InputManager", "active": true}. Thread: main only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"
#include "transitions/input_drag_listener.h"

namespace ZeltTransitionEngine {

class InputManager : public Kelo::Platform::Component {
 public:
  // When false, input is ignored (a gesture in progress is neither continued nor ended).
  bool active = true;

  // Appends `listener` (a listener added twice is held twice).
  void AddListener(InputDragListener& listener);
  // Removes its first occurrence; nothing when absent.
  void RemoveListener(InputDragListener& listener);
  std::size_t listenerCount() const;

  // The listener owning the current gesture, or nullptr.
  InputDragListener* selected() const;
  // The selected listener's getPosition() when it was picked.
  Kelo::Platform::Vec2 selectedPosition() const { return selectedPosition_; }
  // A gesture is in progress.
  bool inputActive() const { return inputActive_; }
  // Finger id of the tracked touch, -1 when none.
  std::int64_t activeTouchId() const { return activeTouchId_; }
  // The last state seen of the tracked touch.
  const Kelo::Platform::Touch& activeTouch() const { return activeTouch_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Update() override;

 private:
  struct Entry {
    InputDragListener* listener = nullptr;
    std::weak_ptr<const void> life;  // set when the listener is a platform Object
    bool tracked = false;
    bool alive() const { return listener && (!tracked || !life.expired()); }
  };
  enum class Source { None, Mouse, Touch };
  enum class Send { Down, Drag, Release };

  void HandleMouse();
  void HandleTouch();
  std::optional<Kelo::Platform::Vec2> ToWorld(Kelo::Platform::Vec2 screen) const;
  // Selects the first listener hit at `screen`; keeps the earlier selection when none is hit.
  // Returns whether one was hit.
  bool Pick(Kelo::Platform::Vec2 screen);
  void SendTo(Send what, Kelo::Platform::Vec2 screen);
  void EndGesture();

  std::vector<Entry> listeners_;
  Entry selected_;
  Kelo::Platform::Vec2 selectedPosition_;
  bool inputActive_ = false;
  Source source_ = Source::None;
  std::int64_t activeTouchId_ = -1;
  Kelo::Platform::Touch activeTouch_;
};

}  // namespace ZeltTransitionEngine
