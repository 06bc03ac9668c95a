/*
 * Runs a list of transitions against one shared time and shrinks the list as members finish, so
 * the list itself records what is left to do.
 */
#include "transitions/parallel_transitions_group.h"

#include <algorithm>

namespace ZeltTransitionEngine {

float ParallelTransitionsGroup::maxDuration() {
  float result = 0;
  for (const auto& member : transitions_) {
    const float d = member->maxDuration();
    if (d < 0) return d;
    result = std::max(result, d);
  }
  return result;
}

bool ParallelTransitionsGroup::apply(float time) {
  // The index advances only when a member stays, because erasing moves the next one into the same
  // slot.
  for (std::size_t i = 0; i < transitions_.size();) {
    // This copy keeps the member alive through onDispose and the erase.
    const std::shared_ptr<Transition> member = transitions_[i];
    const bool finished = member->apply(time);
    if (finished || member->maxDuration() <= time) {
      member->onDispose();
      transitions_.erase(transitions_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return transitions_.empty();
}

void ParallelTransitionsGroup::onStart() {
  for (const auto& member : transitions_) member->onStart();
}

void ParallelTransitionsGroup::onDispose() {
  // A copy: a member's callback must not pull the list from under the walk.
  const auto members = transitions_;
  for (const auto& member : members) member->onDispose();
}

}  // namespace ZeltTransitionEngine
