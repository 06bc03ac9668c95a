#include "platform/scroll_view.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene_drawing.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void ScrollView::Load(Settings& s) {
  s.Bind("content", content);
  s.Bind("viewport", viewport);
  horizontal = s.Bool("horizontal", horizontal);
  vertical = s.Bool("vertical", vertical);
  inertia = s.Bool("inertia", inertia);
  decelerationRate = s.Float("decelerationRate", decelerationRate);
}

void ScrollView::Awake() {
  if (!viewport) viewport = &gameObject();
}

GameObject* ScrollView::View() const {
  return viewport ? viewport.get() : &gameObject();
}

Rect ScrollView::ContentBounds() const {
  GameObject* c = content.get();
  if (!c) return {};
  return TransformBounds(c->LocalMatrix(), c->LocalRect());
}

bool ScrollView::PointerLocal(Vec2 screen, Vec2& local) const {
  const auto inverse = ObjectToScreen(engine(), *View()).Inverse();
  if (!inverse) return false;
  local = inverse->Apply(screen);
  return true;
}

Vec2 ScrollView::normalizedPosition() const {
  const Rect v = View()->LocalRect(), b = ContentBounds();
  Vec2 n{0, 0};
  if (b.w > v.w) n.x = Clamp01((v.x - b.x) / (b.w - v.w));
  if (b.h > v.h) n.y = Clamp01((v.y - b.y) / (b.h - v.h));
  return n;
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
  GameObject* c = content.get();
  if (!c) return;
  const Rect v = View()->LocalRect(), b = ContentBounds();
  if (b.w > v.w) c->transform.position.x += (v.x - Clamp01(n.x) * (b.w - v.w)) - b.x;
  if (b.h > v.h) c->transform.position.y += (v.y - Clamp01(n.y) * (b.h - v.h)) - b.y;
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollView::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

Vec2 ScrollView::Clamp() {
  GameObject* c = content.get();
  if (!c) return {};
  const Rect v = View()->LocalRect(), b = ContentBounds();
  Vec2 shift{0, 0};
  if (b.w > v.w) {
    if (b.x > v.x)
      shift.x = v.x - b.x;
    else if (b.x + b.w < v.x + v.w)
      shift.x = v.x + v.w - (b.x + b.w);
  } else {
    shift.x = v.x - b.x;
  }
  if (b.h > v.h) {
    if (b.y > v.y)
      shift.y = v.y - b.y;
    else if (b.y + b.h < v.y + v.h)
      shift.y = v.y + v.h - (b.y + b.h);
  } else {
    shift.y = v.y + v.h - (b.y + b.h);
  }
  c->transform.position.x += shift.x;
  c->transform.position.y += shift.y;
  return shift;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  GameObject* c = content.get();
  // From where the press began, so the content follows the finger exactly.
  if (!c || !PointerLocal(e.pressPosition, pointerStart_)) return;
  dragging_ = true;
  velocity = {0, 0};
  contentStart_ = lastContentPosition_ = c->transform.position.xy();
  onBeginDrag.Invoke(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
  GameObject* c = content.get();
  Vec2 local;
  if (!dragging_ || !c || !PointerLocal(e.position, local)) return;
  const Vec2 delta = local - pointerStart_;
  if (horizontal) c->transform.position.x = contentStart_.x + delta.x;
  if (vertical) c->transform.position.y = contentStart_.y + delta.y;
  Clamp();
  onDrag.Invoke(e);
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke(e);
}

void ScrollView::LateUpdate() {
  GameObject* c = content.get();
  if (!c) return;
  const float dt = static_cast<float>(engine().clock().deltaTime());
  const Vec2 position = c->transform.position.xy();
  if (dragging_) {
    if (dt > 0) velocity = (position - lastContentPosition_) / dt;
  } else if (inertia && (velocity.x != 0 || velocity.y != 0) && dt > 0) {
    velocity = velocity * std::pow(decelerationRate, dt);
    if (velocity.Length() < 1) velocity = {0, 0};
    if (horizontal) c->transform.position.x += velocity.x * dt;
    if (vertical) c->transform.position.y += velocity.y * dt;
  } else if (!inertia) {
    velocity = {0, 0};
  }
  const Vec2 shift = Clamp();
  if (shift.x != 0) velocity.x = 0;
  if (shift.y != 0) velocity.y = 0;
  lastContentPosition_ = c->transform.position.xy();
  const Vec2 n = normalizedPosition();
  if (n != lastNormalized_) {
    const bool first = lastNormalized_.x < 0;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

}  // namespace Kelo::Platform
