// ParallelTransitionsGroup: several transitions run side by side as one item of the engine's
// queue.
//
// Its length is the longest member's, or the first negative length met walking the members in
// order (the group then runs until apply reports it finished); an empty group lasts 0. Each
// apply passes the group's time to every remaining member (not clamped to the member's own
// length); a member that reports itself finished, or whose length has been reached, is
// disposed and leaves the group at once. The group has finished when no member is left.
// onStart starts every member; onDispose disposes those still in the group, in order.
//
// Ownership: the group shares ownership of its members. Thread: main only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "transitions/transition.h"

namespace ZeltTransitionEngine {

class ParallelTransitionsGroup : public Transition {
 public:
  // The members, kept in this order. Expects non-null members.
  template <class... Members>
  explicit ParallelTransitionsGroup(std::shared_ptr<Members>... members)
      : transitions_{std::move(members)...} {}

  // Appends more members.
  template <class... Members>
  void Add(std::shared_ptr<Members>... members) {
    (transitions_.push_back(std::move(members)), ...);
  }

  float maxDuration() override;
  bool apply(float time) override;
  void onStart() override;
  void onDispose() override;

  // The members not yet finished.
  const std::vector<std::shared_ptr<Transition>>& transitions() const { return transitions_; }

 private:
  std::vector<std::shared_ptr<Transition>> transitions_;
};

}  // namespace ZeltTransitionEngine
