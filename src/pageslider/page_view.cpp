/*
 * Stores the page's state before raising the signal, so a listener that calls IsActive already
 * reads the new value.
 */
#include "pageslider/page_view.h"

namespace KeloPageSlider {

void PageView::ChangeActiveState(bool active) {
  active_ = active;
  OnActiveStateChanged.Invoke(active);
}

}  // namespace KeloPageSlider
