/*
 * Keeps a list of dots copied from a template, where a dot's place in the list is its index, and
 * relays their presses through one signal. Add extends the list, ChangeActiveDot looks dots up by
 * index, and Clear empties it, so numbering starts again from 0.
 */
#include "pageslider/page_dots_indicator.h"

#include <stdexcept>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace KeloPageSlider {

void PageDotsIndicator::Load(Kelo::Platform::Settings& s) {
  s.Bind("_dotTemplate", _dotTemplate);
}

bool PageDotsIndicator::IsVisible() const {
  return gameObject().activeSelf();
}

void PageDotsIndicator::SetVisible(bool visible) {
  gameObject().SetActive(visible);
}

PageDot& PageDotsIndicator::Add() {
  if (!_dotTemplate) throw std::logic_error("PageDotsIndicator: no dot template");
  if (!_dotTemplate->GetComponent<PageDot>())
    throw std::logic_error("PageDotsIndicator: the dot template has no PageDot");
  Kelo::Platform::GameObject& object =
      gameObject().scene().Instantiate(*_dotTemplate, &gameObject());
  object.SetActive(true);
  PageDot& dot = *object.GetComponent<PageDot>();
  // Read before the dot is appended: the first dot gets 0, the third 2.
  dot.SetIndex(static_cast<int>(_dots.size()));
  dot.OnPressed.Add([this](int index) { OnDotPressed.Invoke(index); });
  _dots.emplace_back(&dot);
  return dot;
}

PageDot* PageDotsIndicator::Dot(int index) const {
  if (index < 0 || index >= static_cast<int>(_dots.size())) return nullptr;
  // This too can be null, for a dot destroyed elsewhere, so callers check the result.
  return _dots[static_cast<size_t>(index)].get();
}

void PageDotsIndicator::ChangeActiveDot(int from, int to) {
  // Switching off comes first, so a dot that is both `from` and `to` ends active.
  if (PageDot* dot = Dot(from)) dot->ChangeActiveState(false);
  if (PageDot* dot = Dot(to)) dot->ChangeActiveState(true);
}

void PageDotsIndicator::Clear() {
  for (const auto& dot : _dots)
    if (dot) gameObject().scene().Destroy(dot->gameObject());
  _dots.clear();
}

}  // namespace KeloPageSlider
