// InterludeBehaviour: the simplest interlude — one scene object shown while the interlude runs.
// Something in that object (an animation event, a timer) finishes it through
// ScreenManagerBehaviour::EndInterlude.
//
// Scene settings: {"type": "InterludeBehaviour", "target": "Canvas/Fade"}. Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "transitions/interlude.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltTransitionEngine {

class InterludeBehaviour : public Kelo::Platform::Component, public Interlude {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> target;

  // Shows the target (nothing when it is unset or destroyed).
  void onStart() override;
  // Hides the target.
  void onEnd() override;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
};

}  // namespace ZeltTransitionEngine
