// PageDot: one dot of a pager's dots, standing for the page with the same Index. Pressing it
// (its button's onClick bound to the "Press" operation of the "PageDot" component) raises
// OnPressed(Index). When it starts it becomes active exactly if its Index is 0.
// Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/signal.h"

namespace KeloPageSlider {

class PageDot : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Signal<bool> OnActiveStateChanged;
  Kelo::Platform::Signal<int> OnPressed;

  bool IsActive() const { return active_; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  // Stores the state and raises OnActiveStateChanged (every time).
  void ChangeActiveState(bool active);
  // Raises OnPressed(Index).
  void Press() { OnPressed.Invoke(index_); }

 protected:
  void Start() override { ChangeActiveState(index_ == 0); }

 private:
  bool active_ = false;
  int index_ = 0;
};

}  // namespace KeloPageSlider
