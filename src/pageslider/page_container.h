// PageContainer: the page a PageSlider makes for each piece of content: a rectangle the size
// of the slider's view, holding the content stretched to fill it. Thread: main only.
#pragma once

#include "pageslider/page_view.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
}

namespace KeloPageSlider {

class PageContainer : public PageView {
 public:
  // Moves `content` (a rect object, of the same scene) into this page, stretched to fill it.
  void SetPage(Kelo::Platform::GameObject& content);
  // The content placed in the page; null when none or destroyed.
  Kelo::Platform::GameObject* page() const { return _page.get(); }

 private:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> _page;
};

}  // namespace KeloPageSlider
