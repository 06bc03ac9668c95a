// Sequences: the "wait, then do" step lists of the presentation, written as coroutines and
// owned by the component that starts them.
//
//   Task<void> Reveal() {
//     co_await Delay(500);     // game time, advanced by the engine's frames
//     button->SetInteractable(true);
//   }
//   StartSequence(Reveal(), "reveal");
//
// A component's sequences are advanced by the engine's scheduler, whose clock is the engine's
// game clock (Engine::Tick advances both by the same delta), and they end with the component:
// when it is disabled (its object deactivated, itself disabled) or destroyed, every sequence it
// started is cancelled. Cancelling from outside destroys the coroutine frames at once, which
// withdraws their waits; cancelling from inside one of them (a sequence that deactivates its own
// object) lets the running one go on to its next wait, and from there none of them is resumed
// again; the engine destroys those frames once control is back outside them. So no sequence
// runs a step after a wait once its component has been disabled, and none can touch a
// destroyed object (objects are freed at the end of the frame, after the sequences have run).
//
// An exception escaping a sequence is logged as an error naming the component's type, its
// object's path and the sequence's name, and ends that sequence only.
// Thread: main only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/scheduler.h"
#include "runtime/task.h"

namespace Kelo::Platform {

class Component;
class Engine;

// The running sequences of one component. Internal to Component; see component.h.
class SequenceSet {
 public:
  SequenceSet() = default;
  SequenceSet(const SequenceSet&) = delete;
  SequenceSet& operator=(const SequenceSet&) = delete;
  ~SequenceSet();

  // Starts `sequence` now, guarded and inside this set's scope.
  void Start(ZeltUtility::Task<void> sequence, std::string name, const Component& owner);
  // Cancels every running sequence; frames are destroyed now, or handed to `engine` to destroy
  // later when the caller is running inside one of them.
  void CancelAll(Engine& engine);
  // Sequences started and not yet ended.
  std::size_t running() const;

 private:
  void DropFinished();

  ZeltUtility::CancelScope scope_;
  std::vector<ZeltUtility::Task<void>> tasks_;
};

}  // namespace Kelo::Platform
