#include "transitions/fixed_transition_adapter.h"

#include <utility>

namespace ZeltTransitionEngine {

FixedTransitionAdapter::FixedTransitionAdapter(float fixedDuration, Animation animation)
    : _animation(std::move(animation)), fixedDuration_(fixedDuration) {}

FixedTransitionAdapter::FixedTransitionAdapter(float fixedDuration, Animation animation, End end)
    : _animation(std::move(animation)), _end(std::move(end)), fixedDuration_(fixedDuration) {}

bool FixedTransitionAdapter::apply(float time) {
  _animation(time);
  return false;
}

void FixedTransitionAdapter::onDispose() {
  if (_end) _end();
}

}  // namespace ZeltTransitionEngine
