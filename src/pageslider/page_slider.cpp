/*
 * Keeps a list of pages in step with a scroller and a row of dots. Awake subscribes to the
 * scroller's snap signals and to the dots' press signal. A press only asks the scroller to move;
 * page states, dots and OnPageChanged then follow from the scroller's own signals. Indices are
 * positions in _pages, so pages and dots have to be added and cleared together.
 */
#include "pageslider/page_slider.h"

#include <stdexcept>
#include <string>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace KeloPageSlider {

using Kelo::Platform::GameObject;

void PageSlider::Load(Kelo::Platform::Settings& s) {
  s.Bind("_scroller", _scroller);
  s.Bind("_dotsIndicator", _dotsIndicator);
  s.BindList("_pages", _pages);
}

void PageSlider::Awake() {
  if (!_scroller) _scroller = GetComponent<PageScroller>();
  if (_scroller) {
    startedId_ =
        _scroller->OnPageChangeStarted.Add([this](int from, int to) { ChangeStarted(from, to); });
    endedId_ =
        _scroller->OnPageChangeEnded.Add([this](int from, int to) { ChangeEnded(from, to); });
  }
  if (_dotsIndicator)
    dotId_ = _dotsIndicator->OnDotPressed.Add([this](int index) {
      // Tested at each press rather than once in Awake, because the scroller may be gone by then.
      if (_scroller) _scroller->ScrollToPage(index);
    });
}

// The handlers capture this, so they must be removed before the slider goes away.
void PageSlider::OnDestroy() {
  if (_scroller) {
    _scroller->OnPageChangeStarted.Remove(startedId_);
    _scroller->OnPageChangeEnded.Remove(endedId_);
  }
  if (_dotsIndicator) _dotsIndicator->OnDotPressed.Remove(dotId_);
}

PageContainer& PageSlider::AddPage(GameObject& content) {
  GameObject* parent = _scroller ? _scroller->content() : nullptr;
  if (!parent) throw std::logic_error("PageSlider::AddPage: the scroller has no content");
  GameObject& object =
      gameObject().scene().CreateObject("Page_" + std::to_string(_pages.size()), parent, true);
  Kelo::Platform::RectLayout layout;
  const GameObject* view = _scroller->view();
  layout.size = view->LocalRect().size();
  object.SetRect(layout);
  object.transform.scale = {1, 1, 1};
  auto& page = object.AddComponent<PageContainer>();
  page.SetPage(content);
  // Raises OnActiveStateChanged before the caller has the page, so a listener added to the
  // returned page misses this first activation.
  if (_pages.empty()) page.ChangeActiveState(true);
  _pages.emplace_back(&page);
  if (_dotsIndicator) {
    _dotsIndicator->Add();
    _dotsIndicator->SetVisible(_pages.size() > 1);
  }
  return page;
}

void PageSlider::Clear() {
  for (const auto& page : _pages)
    if (page) gameObject().scene().Destroy(page->gameObject());
  // Emptied at once, though the objects live until the end of the frame, so the next page is
  // Page_0 again.
  _pages.clear();
  if (_dotsIndicator) {
    _dotsIndicator->Clear();
    _dotsIndicator->SetVisible(false);
  }
}

// Null for an index out of range as well as for a destroyed page; ChangeStarted and ChangeEnded
// skip both.
PageContainer* PageSlider::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(_pages.size())) return nullptr;
  return _pages[static_cast<size_t>(index)].get();
}

void PageSlider::ChangeStarted(int from, int to) {
  if (PageContainer* page = Page(from)) page->ChangingToInactiveState();
  if (PageContainer* page = Page(to)) page->ChangingToActiveState();
}

void PageSlider::ChangeEnded(int from, int to) {
  // Inactive goes first: should from and to be the same page, it still ends up active.
  if (PageContainer* page = Page(from)) page->ChangeActiveState(false);
  if (PageContainer* page = Page(to)) page->ChangeActiveState(true);
  if (_dotsIndicator) _dotsIndicator->ChangeActiveDot(from, to);
  OnPageChanged.Invoke(to);
}

}  // namespace KeloPageSlider
