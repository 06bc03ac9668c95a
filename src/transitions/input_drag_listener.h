// InputDragListener: something the player can grab with the pointer (the card), hit-tested in
// world coordinates by the InputManager.
//
// The points passed to down, drag and release are relative: the pointer's world position minus
// the listener's getPosition() at the moment it was picked. Thread: main only.
#pragma once

#include "platform/math.h"

namespace ZeltTransitionEngine {

class InputDragListener {
 public:
  virtual ~InputDragListener() = default;

  // Whether the world point lies on the listener.
  virtual bool isIn(Kelo::Platform::Vec2 worldCoordinates) = 0;
  // The listener's world position (the reference of the relative points).
  virtual Kelo::Platform::Vec2 getPosition() = 0;
  virtual void down(Kelo::Platform::Vec2 world) = 0;
  virtual void drag(Kelo::Platform::Vec2 world) = 0;
  virtual void release(Kelo::Platform::Vec2 world) = 0;
};

}  // namespace ZeltTransitionEngine
