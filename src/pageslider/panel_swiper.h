// PanelSwiper: a panel (the death screen's) swiped up to hide it and down to bring it back.
//
// While shown, an upward drag (while hidden, a downward one) fades the panel's group by the
// dragged distance and moves the panel a tenth of it. On release, a drag shorter than
// percentThreshold of the main interface's height slides the panel back to where it was; a
// longer one slides it up out of sight (shown) or down into place (hidden) and fades it fully
// out or in; the slide takes `easing` seconds with a smooth step (3t² - 2t³). The panel counts
// as shown exactly when it rests at local height 0, so author it shown at y = 0. Distances are
// measured in the panel's parent space (y up), the units the panel is placed in.
//
// Scene settings: {"type": "PanelSwiper", "deathPanelCanvasGroup": path of a CanvasGroup,
// "percentThreshold": 0.2, "easing": 0.5, "mainGameUi": path (default: the panel's root)}.
// The panel needs a raycast target (an image) to receive drags. Thread: main only.
#pragma once

#include "platform/canvas.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui_events.h"

namespace ZeltViewGraphics {

class PanelSwiper : public Kelo::Platform::Component, public Kelo::Platform::PointerHandler {
 public:
  Kelo::Platform::Ref<Kelo::Platform::CanvasGroup> deathPanelCanvasGroup;
  float percentThreshold = 0.2f;
  float easing = 0.5f;  // seconds
  Kelo::Platform::Ref<Kelo::Platform::GameObject> mainGameUi;

  Kelo::Platform::Vec3 panelLocation;
  bool isDeathPanelActive = true;
  float overlapDistance = 0;
  float myScreenHeight = 0;

  // A slide towards panelLocation is in progress.
  bool sliding() const { return sliding_; }

  bool HandlesPress() const override { return false; }
  bool HandlesDrag() const override { return true; }
  void OnDrag(const Kelo::Platform::PointerEvent& event) override;
  void OnEndDrag(const Kelo::Platform::PointerEvent& event) override;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
  void Update() override;

 private:
  // Press height minus current height, in the parent's space.
  float Dragged(const Kelo::Platform::PointerEvent& event) const;
  void SetAlpha(float alpha);
  void SlideTo(Kelo::Platform::Vec3 target);

  Kelo::Platform::Vec3 slideFrom_, slideTo_;
  float slideTime_ = 0;
  bool sliding_ = false;
};

}  // namespace ZeltViewGraphics
