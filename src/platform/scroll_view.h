// ScrollView: scrolls a content rectangle inside a viewport by dragging, with inertia, kept
// within bounds (the content never leaves a gap at an edge; content smaller than the viewport
// stays at its upper left). The content must be a child of the viewport (by default the
// scroll view's own object); clip it with a RectMask on the viewport.
//
// Normalised position: x 0 shows the content's left edge and 1 its right edge; y 1 shows its
// top and 0 its bottom. Signals: onValueChanged (normalised position, once per frame at most,
// when it changed), and the drag begin, drag and end events for widgets built on top (a pager).
#pragma once

#include "platform/component.h"
#include "platform/signal.h"
#include "platform/ui_events.h"

namespace Kelo::Platform {

class ScrollView : public Component, public PointerHandler {
 public:
  Ref<GameObject> content;
  Ref<GameObject> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  Vec2 velocity;                    // content movement, viewport units per second

  Signal<Vec2> onValueChanged;
  Signal<const PointerEvent&> onBeginDrag, onDrag, onEndDrag;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return dragging_; }

  bool HandlesPress() const override { return false; }
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

 protected:
  // "content", "viewport", "horizontal", "vertical", "inertia", "decelerationRate".
  void Load(Settings& settings) override;
  void Awake() override;
  void LateUpdate() override;

 private:
  GameObject* View() const;
  Rect ContentBounds() const;  // in the viewport's space
  bool PointerLocal(Vec2 screen, Vec2& local) const;
  // Moves the content so that it stays in bounds; returns the correction applied.
  Vec2 Clamp();

  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_, lastContentPosition_;
  Vec2 lastNormalized_{-1, -1};
};

}  // namespace Kelo::Platform
