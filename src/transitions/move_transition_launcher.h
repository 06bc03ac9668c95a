// MoveTransitionLauncher: a scene utility that launches a transition moving an object from one
// position to another, eased in and out, when its Launch operation is called (bound to a
// button's onClick). Demos and tests use it to show the transitions engine at work.
//
// Scene settings: {"type": "MoveTransitionLauncher", "target": "Canvas/Banner",
//   "from": [x, y], "to": [x, y], "duration": 0.5}
// The target (default: the launcher's own object) is placed by its local (anchored) position;
// its depth is kept. A target destroyed while the transition runs is simply no longer moved.
// Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltTransitionEngine {

class MoveTransitionLauncher : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> target;
  Kelo::Platform::Vec2 from;
  Kelo::Platform::Vec2 to;
  float duration = 0.5f;

  // Queues the move on the scene's transitions engine (see
  // TransitionsEngineComponent::LaunchTransition).
  void Launch();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
};

}  // namespace ZeltTransitionEngine
