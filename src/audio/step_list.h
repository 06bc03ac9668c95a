// StepList and Fade: the timed step lists behind every fade and delayed sound change.
//
// A step list is a sequence of steps run one after another, each frame by the frame's time. A
// step is called when it is reached and then once per frame until it reports that it has
// finished; the next step is then reached at once, in the same call. The call that reaches a
// step gives it 0 seconds, so a step that needs time (a wait, a volume ramp) always sees its
// first real frame on the following Advance, and a step that needs none (setting a level,
// starting a player) finishes in the call that reaches it. So a list started in the middle of
// a frame applies its leading instant steps at once, as the caller expects, and never counts
// the time of a frame that was already under way.
//
// Owner: the component that runs the lists (BaseAudioManager) advances them from its Update;
// Fade is the caller's handle on one running list. Thread: main only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ZeltAudio {

// One step: called with the frame's time in seconds (0 on the call that reaches it); returns
// true when it has finished.
using Step = std::function<bool(double frameSeconds)>;

class StepList {
 public:
  StepList() = default;
  StepList(StepList&&) = default;
  StepList& operator=(StepList&&) = default;

  StepList& Then(Step step);
  // An instant step.
  StepList& Do(std::function<void()> action);
  // Finishes on the first frame that brings the time spent in it to `seconds` or more;
  // seconds <= 0 finishes where it is reached.
  StepList& Wait(double seconds);
  // Runs `other`'s steps after this list's.
  StepList& Append(StepList other);

  // Gives the current step `frameSeconds` and runs on through the steps that finish. Returns
  // whether the list has finished. Expects frameSeconds >= 0.
  bool Advance(double frameSeconds);
  bool finished() const { return next_ >= steps_.size(); }
  bool empty() const { return steps_.empty(); }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool reached_ = false;  // the current step has had its reaching call
};

// A handle on a running step list. Empty handles (default-made) are allowed everywhere and do
// nothing. Copies share the one list.
class Fade {
 public:
  Fade() = default;

  // Stops the list: no further step runs. What its steps already did stays done (a level that
  // was set stays set; a player that was started keeps playing). Idempotent.
  void Stop();
  // Started, not finished and not stopped.
  bool running() const;
  explicit operator bool() const { return static_cast<bool>(state_); }

 private:
  friend class FadeRunner;
  struct State {
    StepList steps;
    bool stopped = false;
  };
  explicit Fade(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// The running lists of one owner, in the order they were started.
class FadeRunner {
 public:
  // Starts `steps` now (its leading instant steps run before this returns) and keeps it until
  // it finishes or is stopped.
  Fade Run(StepList steps);
  // Advances every list that was running when the call began; lists started by a step during
  // the call see their first frame on the next call.
  void Advance(double frameSeconds);
  // Stops every list.
  void StopAll();
  std::size_t runningCount() const;

 private:
  std::vector<std::shared_ptr<Fade::State>> running_;
};

}  // namespace ZeltAudio
