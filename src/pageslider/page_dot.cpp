/*
 * Stores a dot's state before telling listeners, so IsActive() already agrees.
 */
#include "pageslider/page_dot.h"

namespace KeloPageSlider {

void PageDot::ChangeActiveState(bool active) {
  active_ = active;
  OnActiveStateChanged.Invoke(active);
}

}  // namespace KeloPageSlider
