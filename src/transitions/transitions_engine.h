// TransitionsEngine: a FIFO queue of transitions run strictly one after another, advanced by
// the game time.
//
// One update with a time step dt:
//   1. a running transition's time grows by dt; otherwise the next queued one (if any) starts:
//      onStart, time 0 (dt is not added to a transition started in this step);
//   2. d = maxDuration(); when d >= 0 and the time has reached d, apply(d) — the last frame is
//      shown at exactly the end time — and the transition finishes; otherwise apply(time), and
//      it finishes when that returns true;
//   3. a finished transition gets onDispose and is dropped, and the step goes on at once with
//      dt = 0, starting the next queued one at time 0 (what was left of dt is not carried).
// So several short transitions can finish within one frame, each next one started and applied
// at time 0 in the same frame.
//
// Re-entrancy: a transition's callbacks may enqueue more transitions. During a step the new
// one is only appended, and the step in progress starts it when its turn comes, so no
// transition is ever applied or disposed twice by a nested step.
//
// Ownership: the engine shares ownership of the queued and running transitions.
// Thread: main only.
#pragma once

#include <deque>
#include <memory>

#include "transitions/transition.h"

namespace ZeltTransitionEngine {

class TransitionsEngine {
 public:
  // Appends `transition` (non-null; std::invalid_argument otherwise), then runs an update with
  // a step of 0: on an idle engine the new transition is started and applied at time 0 before
  // this returns; a running one is applied once more at its current time.
  void enqueue(std::shared_ptr<Transition> transition);

  // Runs an update whose step is `time` minus the last time given, then keeps `time`.
  void updateTime(float time);

  bool isRunning() const { return actualTransition_ != nullptr; }

  // Empties the queue and drops the running transition without disposing it; the running time
  // and the stored game time become 0.
  void reset();

  // Seconds the running transition has run.
  float transitionTime() const { return transitionTime_; }
  // The last game time given to updateTime.
  float time() const { return time_; }
  // Transitions waiting behind the running one.
  std::size_t queued() const { return transitions_.size(); }

 private:
  void Update(float dt);

  std::deque<std::shared_ptr<Transition>> transitions_;
  std::shared_ptr<Transition> actualTransition_;
  float transitionTime_ = 0;
  float time_ = 0;
  bool updating_ = false;
};

}  // namespace ZeltTransitionEngine
