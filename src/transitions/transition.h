// Transition: one timed piece of animation (a card move, a text fade, a glow) run by the
// TransitionsEngine, strictly one after another from its queue.
//
// Life of a transition: onStart once when it leaves the queue, apply(time) at every update with
// the seconds since it started (the first at 0), onDispose once when it has finished. A
// transition with a fixed length (maxDuration() >= 0) is applied a last time at exactly that
// length and then finished; one without (maxDuration() < 0) runs until apply returns true.
// Thread: main only.
#pragma once

namespace ZeltTransitionEngine {

class Transition {
 public:
  virtual ~Transition() = default;

  // Seconds the transition lasts, or a negative value for "until apply reports it finished".
  virtual float maxDuration() = 0;
  // Shows the transition `time` seconds after its start. Returns true when it has finished.
  virtual bool apply(float time) = 0;
  virtual void onStart() = 0;
  virtual void onDispose() = 0;
};

}  // namespace ZeltTransitionEngine
