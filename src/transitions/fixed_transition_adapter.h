// FixedTransitionAdapter: a transition of a fixed length made from callbacks — the animation,
// called with the seconds since the start at every update (last at exactly the length), and an
// optional end callback, called once when the transition is disposed.
//
//   TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
//       0.3f, [card](float t) { card->transform.position.y = t * 100; }, [] { ... }));
//
// A missing animation fails at the first apply (std::bad_function_call). Thread: main only.
#pragma once

#include <functional>

#include "transitions/transition.h"

namespace ZeltTransitionEngine {

class FixedTransitionAdapter : public Transition {
 public:
  using Animation = std::function<void(float time)>;
  using End = std::function<void()>;

  FixedTransitionAdapter(float fixedDuration, Animation animation);
  FixedTransitionAdapter(float fixedDuration, Animation animation, End end);

  float maxDuration() override { return fixedDuration_; }
  // Calls the animation; never reports the transition finished (its length does).
  bool apply(float time) override;
  void onStart() override {}
  void onDispose() override;

 private:
  Animation _animation;
  End _end;
  float fixedDuration_;
};

}  // namespace ZeltTransitionEngine
