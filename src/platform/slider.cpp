/*
 * Turns presses, drags and code changes into a stored value and lays out the fill and handle from
 * it. Pointer positions become a 0..1 fraction, then a value in the range, and pass through
 * SetValue, which alone notifies. The visuals are not touched at that point: LateUpdate derives
 * them from the stored value.
 */
#include "platform/slider.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene_drawing.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void Slider::Load(Settings& s) {
  Selectable::Load(s);
  min_ = s.Float("minValue", min_);
  max_ = s.Float("maxValue", max_);
  whole_ = s.Bool("wholeNumbers", whole_);
  // Read after the limits and the whole-number flag, since Constrain uses all three.
  value_ = Constrain(s.Float("value", min_));
  const std::string d = s.String("direction", "leftToRight");
  if (d == "leftToRight")
    direction = Direction::LeftToRight;
  else if (d == "rightToLeft")
    direction = Direction::RightToLeft;
  else if (d == "bottomToTop")
    direction = Direction::BottomToTop;
  else if (d == "topToBottom")
    direction = Direction::TopToBottom;
  else
    s.Fail("direction", "expected leftToRight, rightToLeft, bottomToTop or topToBottom");
  s.Bind("fillRect", fillRect);
  s.Bind("handleRect", handleRect);
  LoadBindings(s, "onValueChanged", onValueChangedBindings);
}

float Slider::Constrain(float v) const {
  // The limits may be given in descending order, but std::clamp needs lo <= hi.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
}

void Slider::SetValue(float v) {
  const float next = Constrain(v);
  if (next == value_) return;
  value_ = next;
  // A listener may destroy this slider, so the bindings are reached only if it still exists.
  const Ref<Slider> self(this);
  onValueChanged.Invoke(value_);
  if (self) CallAll(onValueChangedBindings, value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Descending limits work: from 10 to 0, value 7.5 gives -2.5
  // / -10 = 0.25.
  return max_ == min_ ? 0 : Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
  SetValue(min_ + (max_ - min_) * Clamp01(n));
}

void Slider::SetMinValue(float v) {
  min_ = v;
  SetValue(value_);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  SetValue(value_);
}

void Slider::SetFromPointer(Vec2 screen) {
  const GameObject* area = &gameObject();
  if (GameObject* h = handleRect.get(); h && h->parent())
    area = h->parent();
  else if (GameObject* f = fillRect.get(); f && f->parent())
    area = f->parent();
  // Without an inverse the pointer has no local position, so the value stays as it was.
  const auto inverse = ObjectToScreen(engine(), *area).Inverse();
  if (!inverse) return;
  const Vec2 local = inverse->Apply(screen);
  const Rect r = area->LocalRect();
  // With r.x = -100 and r.w = 200, local.x = 50 gives 0.75, or 0.25 when reversed. Positions past
  // the ends are clamped by SetNormalizedValue.
  float n =
      Vertical() ? (r.h > 0 ? (local.y - r.y) / r.h : 0) : (r.w > 0 ? (local.x - r.x) / r.w : 0);
  if (Reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = Vertical() ? 1 : 0;
  // Writes only the sliding axis; the anchors across it keep their layout.
  auto set = [axis](Vec2& v, float x) { (axis ? v.y : v.x) = x; };
  if (GameObject* f = fillRect.get(); f && f->isRect()) {
    RectLayout r = f->rect();
    set(r.anchorMin, Reversed() ? 1 - n : 0);
    set(r.anchorMax, Reversed() ? 1 : n);
    f->SetRect(r);
  }
  if (GameObject* h = handleRect.get(); h && h->isRect()) {
    RectLayout r = h->rect();
    const float at = Reversed() ? 1 - n : n;
    set(r.anchorMin, at);
    set(r.anchorMax, at);
    h->SetRect(r);
  }
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

}  // namespace Kelo::Platform
