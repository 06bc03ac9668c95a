/*
 * Runs a button's click, checking interactability for pointer clicks but not for direct Press
 * calls.
 */
#include "platform/button.h"

#include "platform/settings.h"

namespace Kelo::Platform {

void Button::Load(Settings& s) {
  Selectable::Load(s);
  LoadBindings(s, "onClick", onClickBindings);
}

void Button::Press() {
  // A binding may destroy this button, so the reference is tested before onClick is touched.
  const Ref<Button> self(this);
  CallAll(onClickBindings);
  if (self) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Press();
}

}  // namespace Kelo::Platform
