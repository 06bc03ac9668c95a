#include "platform/selectable.h"

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::Load(Settings& s) {
  interactable_ = s.Bool("interactable", interactable_);
  s.Bind("targetGraphic", targetGraphic);
  normalColor = s.GetColor("normalColor", normalColor);
  pressedColor = s.GetColor("pressedColor", pressedColor);
  disabledColor = s.GetColor("disabledColor", disabledColor);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
  if (Graphic* g = targetGraphic.get())
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
}

}  // namespace Kelo::Platform
