// PageSlider: a pager — pages side by side in a PageScroller's scroll view, snapped to whole
// pages, with one dot per page.
//
// AddPage puts content into a new page "Page_N" (N = the number of pages so far) under the
// scroller's content, sized to the scroller's view; the content's layout group (a horizontal
// one fitting its content) sets the pages side by side. The first page starts active; the dots
// show only while there is more than one page. When a snap begins, the page left is told it is
// changing to inactive and the page aimed at that it is changing to active; when it arrives
// they become inactive and active, the dots follow and OnPageChanged(page) is raised. Pressing
// a dot snaps to its page.
//
// Scene settings: {"type": "PageSlider", "_scroller": path (default: the PageScroller on the
// same object), "_dotsIndicator": path or null, "_pages": [paths of PageContainers already in
// the scene]}. Thread: main only.
#pragma once

#include <vector>

#include "pageslider/page_container.h"
#include "pageslider/page_dots_indicator.h"
#include "pageslider/page_scroller.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/signal.h"

namespace Kelo::Platform {
class GameObject;
}

namespace KeloPageSlider {

class PageSlider : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<PageDotsIndicator> _dotsIndicator;
  Kelo::Platform::Signal<int> OnPageChanged;

  // Appends a page holding `content` (a rect object of the same scene, taken over by the page).
  // Throws std::logic_error without a scroller or scroller content.
  PageContainer& AddPage(Kelo::Platform::GameObject& content);
  // Destroys every page (at the end of the frame) and every dot, and hides the dots.
  void Clear();

  // The pages in order (entries read as null once destroyed).
  const std::vector<Kelo::Platform::Ref<PageContainer>>& pages() const { return _pages; }
  PageScroller* scroller() const { return _scroller.get(); }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  PageContainer* Page(int index) const;
  void ChangeStarted(int from, int to);
  void ChangeEnded(int from, int to);

  std::vector<Kelo::Platform::Ref<PageContainer>> _pages;
  Kelo::Platform::Ref<PageScroller> _scroller;
  Kelo::Platform::Signal<int, int>::Id startedId_ = 0, endedId_ = 0;
  Kelo::Platform::Signal<int>::Id dotId_ = 0;
};

}  // namespace KeloPageSlider
