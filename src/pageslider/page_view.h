// PageView: one page of a pager, told when it is about to become the shown page (or stop
// being it) and when it has. Content that reacts to being shown (starts an animation, loads a
// picture) listens to its signals. Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/signal.h"

namespace KeloPageSlider {

class PageView : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Signal<> OnChangingToActiveState;
  Kelo::Platform::Signal<> OnChangingToInactiveState;
  Kelo::Platform::Signal<bool> OnActiveStateChanged;

  // A snap towards this page has begun.
  void ChangingToActiveState() { OnChangingToActiveState.Invoke(); }
  // A snap away from this page has begun.
  void ChangingToInactiveState() { OnChangingToInactiveState.Invoke(); }
  // The page is now the shown one (true) or no longer (false). Raises OnActiveStateChanged
  // every time, even when the state does not change.
  void ChangeActiveState(bool active);
  bool IsActive() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace KeloPageSlider
