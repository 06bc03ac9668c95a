/*
 * Keeps the names that may follow a screen in registration order and finds them by a linear,
 * case-sensitive search. A name registered twice counts twice, so HasOneNext is then false.
 */
#include "transitions/screen_node.h"

#include <algorithm>
#include <utility>

namespace ZeltTransitionEngine {

ScreenNode::ScreenNode(ZeltTransitionEngine::Screen& screen, std::string name,
                       std::shared_ptr<ZeltTransitionEngine::Screen> keepAlive)
    : screen_(&screen), keepAlive_(std::move(keepAlive)), name_(std::move(name)) {}

void ScreenNode::RegisterNext(std::string next) {
  next_.push_back(std::move(next));
}

bool ScreenNode::HasNext(std::string_view next) const {
  return std::find(next_.begin(), next_.end(), next) != next_.end();
}

}  // namespace ZeltTransitionEngine
