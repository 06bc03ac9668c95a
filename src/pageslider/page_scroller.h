// PageScroller: snaps a horizontal scroll view to whole pages after each drag.
//
// The scroll view's content holds the pages side by side, each as wide as the view; its
// normalised horizontal position runs from 0 (first page) to 1 (last page). GetPageCount() is
// the number of page steps: the content's width over the view's width, rounded to the nearest
// integer with halves to even, minus 1 (three pages give 2), so page p sits at p / count.
//
// After a drag the scroller moves on a page when the content moved beyond _minDeltaDrag of a
// page step past the current page (forwards or backwards), else it snaps back; the snap moves
// at a constant speed that covers the distance in _snapDuration seconds. A drag on the first
// page backwards, or on the last page forwards, snaps back (the view cannot go further). A drag
// begun during a snap first completes the pending change. Signals: OnPageChangeStarted(from,
// to) when a snap towards another page begins, OnPageChangeEnded(from, to) when a snap arrives
// (also when it returns to the same page). When the scroller is disabled the content returns to
// local position 0 and both page indices to 0.
//
// Scene settings: {"type": "PageScroller", "_minDeltaDrag": 0.1, "_snapDuration": 0.3,
// "_scrollRect": path (default: the ScrollView on the same object)}. Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/scroll_view.h"
#include "platform/signal.h"

namespace Kelo::Platform {
class GameObject;
}

namespace KeloPageSlider {

class PageScroller : public Kelo::Platform::Component {
 public:
  float _minDeltaDrag = 0.1f;  // a fraction of one page step
  float _snapDuration = 0.3f;  // seconds

  Kelo::Platform::Signal<int, int> OnPageChangeStarted;
  Kelo::Platform::Signal<int, int> OnPageChangeEnded;

  // Snaps to page `page` (not clamped to the page range; the position stops where the view
  // ends). Raises OnPageChangeStarted when the page differs from the current one. When the
  // view already shows that position the snap arrives at once.
  void ScrollToPage(int page);
  // Page steps of the content (see above); -1 without a content or view.
  int GetPageCount() const;

  int currentPage() const { return _currentPage; }
  int targetPage() const { return _targetPage; }
  // Normalised positions per second; 0 when no snap is in progress.
  float moveSpeed() const { return _moveSpeed; }
  Kelo::Platform::ScrollView* scrollRect() const { return _scrollRect.get(); }
  // The scroll view's content, where the pages go; nullptr without one.
  Kelo::Platform::GameObject* content() const;
  // The scroll view's viewport.
  Kelo::Platform::GameObject* view() const;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float Position() const;
  void SetPosition(float position);
  void BeginDrag();
  void EndDrag();
  // The snap has arrived.
  void Arrive();

  Kelo::Platform::Ref<Kelo::Platform::ScrollView> _scrollRect;
  Kelo::Platform::Signal<const Kelo::Platform::PointerEvent&>::Id beginId_ = 0, endId_ = 0;
  int _currentPage = 0;
  int _targetPage = 0;
  float _startNormalizedPosition = 0;
  float _targetNormalizedPosition = 0;
  float _moveSpeed = 0;
};

}  // namespace KeloPageSlider
