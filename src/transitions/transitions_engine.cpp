/*
 * Runs one transition at a time from a queue. Both enqueue and updateTime end up in Update, which
 * loops until the running transition needs more time or the queue is empty. The updating_ flag
 * keeps an enqueue made inside a callback from starting a nested step.
 */
#include "transitions/transitions_engine.h"

#include <stdexcept>
#include <utility>

namespace ZeltTransitionEngine {

void TransitionsEngine::enqueue(std::shared_ptr<Transition> transition) {
  if (!transition) throw std::invalid_argument("TransitionsEngine::enqueue: null transition");
  transitions_.push_back(std::move(transition));
  if (!updating_) Update(0);
}

void TransitionsEngine::updateTime(float time) {
  const float dt = time - time_;
  time_ = time;
  Update(dt);
}

void TransitionsEngine::reset() {
  transitions_.clear();
  actualTransition_ = nullptr;
  transitionTime_ = 0;
  time_ = 0;
}

void TransitionsEngine::Update(float dt) {
  // Puts the flag back on every exit, including when a callback throws; otherwise later enqueues
  // would no longer run an update.
  struct Guard {
    bool& flag;
    bool saved;
    ~Guard() { flag = saved; }
  } guard{updating_, updating_};
  updating_ = true;

  for (;;) {
    if (actualTransition_) {
      transitionTime_ += dt;
    } else {
      if (transitions_.empty()) return;
      actualTransition_ = std::move(transitions_.front());
      transitions_.pop_front();
      transitionTime_ = 0;
      actualTransition_->onStart();
    }
    // Held locally: a callback may reset the engine, which drops it from actualTransition_.
    const std::shared_ptr<Transition> current = actualTransition_;
    if (!current) return;
    const float d = current->maxDuration();
    bool finished = true;
    if (d >= 0 && d <= transitionTime_)
      current->apply(d);
    else
      finished = current->apply(transitionTime_);
    // If apply reset the engine, current is no longer the running transition, so it is left
    // without onDispose.
    if (!finished || actualTransition_ != current) return;
    current->onDispose();
    if (actualTransition_ == current) {
      actualTransition_ = nullptr;
      transitionTime_ = 0;
    }
    dt = 0;
  }
}

}  // namespace ZeltTransitionEngine
