/*
 * Turns scene settings into a timed move. Load reads the end points and length, Awake fills in a
 * missing target, and Launch gives the transitions engine a callback that places the object for a
 * given time.
 */
#include "transitions/move_transition_launcher.h"

#include <algorithm>
#include <memory>

#include "platform/game_object.h"
#include "platform/settings.h"
#include "transitions/fixed_transition_adapter.h"
#include "transitions/transitions_engine_component.h"

namespace ZeltTransitionEngine {

using Kelo::Platform::GameObject;
using Kelo::Platform::Ref;
using Kelo::Platform::Vec2;

void MoveTransitionLauncher::Load(Kelo::Platform::Settings& s) {
  s.Bind("target", target);
  from = s.GetVec2("from", from);
  to = s.GetVec2("to", to);
  duration = s.Float("duration", duration);
  if (duration < 0) s.Fail("duration", "must not be negative");
}

void MoveTransitionLauncher::Awake() {
  if (!target) target = &gameObject();
}

void MoveTransitionLauncher::Launch() {
  // Copied so that a running move does not depend on this launcher or on later changes to its
  // fields.
  const Ref<GameObject> moved = target;
  const Vec2 a = from, b = to;
  const float length = duration;
  auto place = [moved, a, b, length](float time) {
    GameObject* object = moved.get();
    if (!object) return;
    // A zero length jumps straight to the end and avoids a division by zero.
    const float t = length > 0 ? std::clamp(time / length, 0.0f, 1.0f) : 1.0f;
    // Smoothstep easing: t = 0.25 gives 0.0625 * 2.5, about 0.156 of the way.
    const Vec2 p = Kelo::Platform::Lerp(a, b, t * t * (3 - 2 * t));
    object->transform.position.x = p.x;
    object->transform.position.y = p.y;
  };
  TransitionsEngineComponent::LaunchTransition(
      std::make_shared<FixedTransitionAdapter>(length, place));
}

}  // namespace ZeltTransitionEngine
