/*
 * Turns drags on a horizontal scroll view into snaps to whole pages. Handlers attached in Awake
 * note where a drag starts and pick a page when it ends; ScrollToPage turns that page into a
 * target position and a speed, Update moves the view frame by frame, and Arrive completes the
 * change. A move speed of 0 means that no snap is running. During a snap _currentPage still names
 * the old page while _targetPage names the new one.
 */
#include "pageslider/page_scroller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace KeloPageSlider {

using Kelo::Platform::GameObject;

void PageScroller::Load(Kelo::Platform::Settings& s) {
  _minDeltaDrag = s.Float("_minDeltaDrag", _minDeltaDrag);
  _snapDuration = s.Float("_snapDuration", _snapDuration);
  s.Bind("_scrollRect", _scrollRect);
}

void PageScroller::Awake() {
  // A scroll view bound in the settings wins over the one on the same object; with neither, no
  // handlers are attached.
  if (!_scrollRect) _scrollRect = GetComponent<Kelo::Platform::ScrollView>();
  if (!_scrollRect) return;
  beginId_ = _scrollRect->onBeginDrag.Add([this](const auto&) {
    if (isActiveAndEnabled()) BeginDrag();
  });
  endId_ = _scrollRect->onEndDrag.Add([this](const auto&) {
    if (isActiveAndEnabled()) EndDrag();
  });
}

void PageScroller::OnDestroy() {
  if (!_scrollRect) return;
  _scrollRect->onBeginDrag.Remove(beginId_);
  _scrollRect->onEndDrag.Remove(endId_);
}

GameObject* PageScroller::content() const {
  return _scrollRect ? _scrollRect->content.get() : nullptr;
}

GameObject* PageScroller::view() const {
  if (!_scrollRect) return nullptr;
  return _scrollRect->viewport ? _scrollRect->viewport.get() : &_scrollRect->gameObject();
}

int PageScroller::GetPageCount() const {
  const GameObject* c = content();
  const GameObject* v = view();
  // The width is the divisor below, so a view without a positive width counts as having no pages
  // to measure.
  if (!c || !v || v->LocalRect().w <= 0) return -1;
  return static_cast<int>(std::rint(c->LocalRect().w / v->LocalRect().w)) - 1;
}

float PageScroller::Position() const {
  return _scrollRect ? _scrollRect->horizontalNormalizedPosition() : 0;
}

void PageScroller::SetPosition(float position) {
  if (_scrollRect) _scrollRect->SetHorizontalNormalizedPosition(position);
}

void PageScroller::ScrollToPage(int page) {
  const int count = GetPageCount();
  // One page (or none) has no steps: everything sits at 0. Beyond the ends the view stops, so
  // the snap aims at where it stops.
  const float target = count > 0 ? static_cast<float>(page) / static_cast<float>(count) : 0.0f;
  _targetNormalizedPosition = std::clamp(target, 0.0f, 1.0f);
  const float distance = _targetNormalizedPosition - Position();
  // With three pages, a snap from 0.06 to page 1 at 0.5 has 0.44 to go, about 1.47 per second over
  // 0.3 s. A duration of 0 or less gives speed 0, so the view jumps at once.
  _moveSpeed = _snapDuration > 0 ? distance / _snapDuration : 0;
  _targetPage = page;
  if (page != _currentPage) OnPageChangeStarted.Invoke(_currentPage, page);
  if (_moveSpeed == 0) {
    SetPosition(_targetNormalizedPosition);
    Arrive();
  }
}

void PageScroller::Arrive() {
  _moveSpeed = 0;
  // Listeners run before _currentPage changes, so currentPage() still returns the old page inside
  // them.
  OnPageChangeEnded.Invoke(_currentPage, _targetPage);
  _currentPage = _targetPage;
}

void PageScroller::Update() {
  if (_moveSpeed == 0) return;
  const float dt = static_cast<float>(engine().clock().deltaTime());
  float next = Position() + _moveSpeed * dt;
  // A step that would overshoot lands exactly on the target, which the equality test below needs
  // to detect arrival.
  if ((_moveSpeed > 0 && next >= _targetNormalizedPosition) ||
      (_moveSpeed < 0 && next <= _targetNormalizedPosition))
    next = _targetNormalizedPosition;
  SetPosition(next);
  if (next == _targetNormalizedPosition) Arrive();
}

void PageScroller::BeginDrag() {
  _startNormalizedPosition = Position();
  // EndDrag measures from _currentPage, so the interrupted snap has to be settled before the drag
  // is judged.
  if (_currentPage != _targetPage) {
    OnPageChangeEnded.Invoke(_currentPage, _targetPage);
    _currentPage = _targetPage;
  }
  _moveSpeed = 0;
}

void PageScroller::EndDrag() {
  const float position = Position();
  const int count = GetPageCount();
  const float step = count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
  const int c = _currentPage;
  const float here = static_cast<float>(c) * step;
  int page = c;
  // Direction and distance must agree. With three pages the step is 0.5, so from page 1 a forward
  // drag needs to pass 0.55 and a backward one to fall below 0.45.
  if (position > _startNormalizedPosition && position > here + _minDeltaDrag * step)
    page = c + 1;
  else if (position < _startNormalizedPosition && position < here - _minDeltaDrag * step)
    page = c - 1;
  // The ends of the view: a drag past the first or the last page snaps back to it.
  page = std::clamp(page, 0, std::max(count, 0));
  // Ends the scroll view's own motion before the snap takes over its position.
  if (_scrollRect) _scrollRect->StopMovement();
  ScrollToPage(page);
}

void PageScroller::OnDisable() {
  // The reset raises no page change signal, so listeners do not hear of the return to page 0.
  if (GameObject* c = content()) c->transform.position = {0, 0, 0};
  _currentPage = 0;
  _targetPage = 0;
}

}  // namespace KeloPageSlider
