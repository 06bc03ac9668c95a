/*
 * Moves a piece of content under the page and resets its layout, position and scale, so that
 * whatever the content had before cannot offset it.
 */
#include "pageslider/page_container.h"

#include "platform/game_object.h"

namespace KeloPageSlider {

void PageContainer::SetPage(Kelo::Platform::GameObject& content) {
  content.SetParent(&gameObject());
  Kelo::Platform::RectLayout layout = content.rect();
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  layout.size = {0, 0};
  content.SetRect(layout);
  content.transform.position = {0, 0, 0};
  content.transform.scale = {1, 1, 1};
  _page = &content;
}

}  // namespace KeloPageSlider
