// ScreenNode: one registered screen — the screen, its name and the ordered names of the
// screens allowed to follow it.
//
// Ownership: the node does not own a screen registered by the scene (a component); it does
// own the wrapper the manager makes for an interlude (keepAlive). Thread: main only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "transitions/screen.h"

namespace ZeltTransitionEngine {

class ScreenNode {
 public:
  // `screen` must outlive the node unless `keepAlive` owns it.
  ScreenNode(ZeltTransitionEngine::Screen& screen, std::string name,
             std::shared_ptr<ZeltTransitionEngine::Screen> keepAlive = nullptr);

  // Appends a name to the next list (duplicates are kept).
  void RegisterNext(std::string next);
  bool HasNext(std::string_view next) const;
  // The same question as HasNext.
  bool canMoveOn(std::string_view next) const { return HasNext(next); }
  bool HasOneNext() const { return next_.size() == 1; }
  // The first next name. Throws std::out_of_range when the list is empty.
  const std::string& FirstNext() const { return next_.at(0); }

  const std::string& Name() const { return name_; }
  ZeltTransitionEngine::Screen& Screen() const { return *screen_; }
  const std::vector<std::string>& next() const { return next_; }

 private:
  ZeltTransitionEngine::Screen* screen_;
  std::shared_ptr<ZeltTransitionEngine::Screen> keepAlive_;
  std::string name_;
  std::vector<std::string> next_;
};

}  // namespace ZeltTransitionEngine
