/*
 * Turns vertical drags into the fading and sliding of a panel. Start records the height and the
 * resting place; OnDrag displaces the panel from that place, and OnEndDrag picks the next one and
 * hands it to SlideTo, after which Update moves the panel frame by frame. panelLocation is always
 * a resting place, not the momentary position.
 */
#include "pageslider/panel_swiper.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene_drawing.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

using Kelo::Platform::GameObject;
using Kelo::Platform::Vec2;
using Kelo::Platform::Vec3;

void PanelSwiper::Load(Kelo::Platform::Settings& s) {
  s.Bind("deathPanelCanvasGroup", deathPanelCanvasGroup);
  percentThreshold = s.Float("percentThreshold", percentThreshold);
  easing = s.Float("easing", easing);
  s.Bind("mainGameUi", mainGameUi);
}

// Without mainGameUi the topmost ancestor supplies the height. For 1920 units overlapDistance is
// 652.8.
void PanelSwiper::Start() {
  const GameObject* ui = mainGameUi.get();
  if (!ui) {
    ui = &gameObject();
    while (ui->parent()) ui = ui->parent();
  }
  myScreenHeight = ui->LocalRect().h;
  overlapDistance = 0.34f * myScreenHeight;
  panelLocation = gameObject().transform.position;
}

float PanelSwiper::Dragged(const Kelo::Platform::PointerEvent& e) const {
  const GameObject* parent = gameObject().parent();
  // Without a parent the map only turns y over, since screen y runs down and local y runs up. An
  // upward drag therefore gives a negative result.
  Kelo::Platform::Affine2 toScreen =
      parent ? Kelo::Platform::ObjectToScreen(engine(), *parent)
             : Kelo::Platform::Affine2{1, 0, 0, -1, 0, engine().screenSize().y};
  const auto toLocal = toScreen.Inverse();
  // A parent scaled to nothing has no inverse; 0 makes OnDrag ignore the event.
  if (!toLocal) return 0;
  return toLocal->Apply(e.pressPosition).y - toLocal->Apply(e.position).y;
}

void PanelSwiper::SetAlpha(float alpha) {
  if (deathPanelCanvasGroup) deathPanelCanvasGroup->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void PanelSwiper::OnDrag(const Kelo::Platform::PointerEvent& e) {
  if (myScreenHeight <= 0) return;
  const float d = Dragged(e);
  // Only the way that makes sense moves the panel: up (negative) while shown, down while hidden.
  if (!((isDeathPanelActive && d < 0) || (!isDeathPanelActive && d > 0))) return;
  // Stops a running slide, or Update would overwrite the dragged position.
  sliding_ = false;
  if (deathPanelCanvasGroup) SetAlpha(deathPanelCanvasGroup->alpha + d / myScreenHeight / 25);
  Vec3 p = panelLocation;
  // Measured from the resting place, so repeated events do not add up: d = -600 puts the panel 60
  // above it.
  p.y -= d / 10;
  gameObject().transform.position = p;
}

void PanelSwiper::OnEndDrag(const Kelo::Platform::PointerEvent& e) {
  if (myScreenHeight <= 0) return;
  const float f = Dragged(e) / myScreenHeight;
  // One offset for both ways, so that hiding and showing again returns to exactly 0.
  const float offset = 0.7f * myScreenHeight - overlapDistance;
  // A long drag the wrong way matches no branch below, so the panel slides back to where it
  // rested.
  Vec3 target = panelLocation;
  if (std::abs(f) < percentThreshold) {
    SetAlpha(isDeathPanelActive ? 1 : 0);
  } else if (f < 0 && isDeathPanelActive) {
    SetAlpha(0);
    target.y = panelLocation.y + offset;
  } else if (f > 0 && !isDeathPanelActive) {
    SetAlpha(1);
    target.y = panelLocation.y - offset;
  }
  SlideTo(target);
  panelLocation = target;
  // The exact comparison works because the same offset is added and then subtracted: 0 + 691.2 -
  // 691.2 is 0.
  isDeathPanelActive = target.y == 0;
}

void PanelSwiper::SlideTo(Vec3 target) {
  slideFrom_ = gameObject().transform.position;
  slideTo_ = target;
  slideTime_ = 0;
  sliding_ = true;
  // With no easing time the panel lands now instead of in the next frame.
  if (easing <= 0) Update();
}

void PanelSwiper::Update() {
  if (!sliding_) return;
  slideTime_ += static_cast<float>(engine().clock().deltaTime());
  const float t = easing > 0 ? std::min(slideTime_ / easing, 1.0f) : 1.0f;
  if (t >= 1) {
    // Assigns the target itself, so no rounding from the interpolation is left in the resting
    // place.
    gameObject().transform.position = slideTo_;
    sliding_ = false;
    return;
  }
  gameObject().transform.position = Kelo::Platform::Lerp(slideFrom_, slideTo_, t * t * (3 - 2 * t));
}

}  // namespace ZeltViewGraphics
