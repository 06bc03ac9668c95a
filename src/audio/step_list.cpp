#include "audio/step_list.h"

#include <algorithm>
#include <utility>

namespace ZeltAudio {
namespace {

// Frame times are sums of float-ish milliseconds: 60 frames of 1/60 s must count as 1 s.
constexpr double kStepTimeTolerance = 1e-6;

}  // namespace

StepList& StepList::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

StepList& StepList::Do(std::function<void()> action) {
  return Then([action = std::move(action)](double) {
    action();
    return true;
  });
}

StepList& StepList::Wait(double seconds) {
  return Then([seconds, elapsed = 0.0](double frameSeconds) mutable {
    elapsed += frameSeconds;
    return elapsed + kStepTimeTolerance >= seconds;
  });
}

StepList& StepList::Append(StepList other) {
  for (std::size_t i = other.next_; i < other.steps_.size(); ++i)
    steps_.push_back(std::move(other.steps_[i]));
  return *this;
}

bool StepList::Advance(double frameSeconds) {
  while (next_ < steps_.size()) {
    const double given = reached_ ? frameSeconds : 0.0;
    reached_ = true;
    if (!steps_[next_](given)) return false;
    ++next_;
    reached_ = false;
  }
  return true;
}

void Fade::Stop() {
  if (state_) state_->stopped = true;
}

bool Fade::running() const {
  return state_ && !state_->stopped && !state_->steps.finished();
}

Fade FadeRunner::Run(StepList steps) {
  auto state = std::make_shared<Fade::State>();
  state->steps = std::move(steps);
  // Kept before the first call, so that a step can stop its own list from the start.
  running_.push_back(state);
  state->steps.Advance(0);
  return Fade(state);
}

void FadeRunner::Advance(double frameSeconds) {
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<Fade::State> state = running_[i];  // a step may grow running_
    if (!state->stopped) state->steps.Advance(frameSeconds);
  }
  std::erase_if(running_, [](const std::shared_ptr<Fade::State>& state) {
    return state->stopped || state->steps.finished();
  });
}

void FadeRunner::StopAll() {
  // Flags only: a step may call this while Advance walks the list; Advance drops them.
  for (const auto& state : running_) state->stopped = true;
}

std::size_t FadeRunner::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(),
                    [](const auto& state) { return !state->stopped && !state->steps.finished(); }));
}

}  // namespace ZeltAudio
