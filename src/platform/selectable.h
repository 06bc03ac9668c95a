// Selectable: the interactive base of buttons and sliders. It is interactable when its own flag
// is on, it is enabled, and no enclosing fading group forbids interaction. Its target graphic
// (by default the graphic on its own object) is tinted with normalColor, pressedColor while the
// pointer holds it, or disabledColor when not interactable; the tint is applied after the
// frame's updates.
#pragma once

#include "platform/component.h"
#include "platform/drawable.h"
#include "platform/ui_events.h"

namespace Kelo::Platform {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  // "interactable", "targetGraphic" (path), "normalColor", "pressedColor", "disabledColor".
  void Load(Settings& settings) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace Kelo::Platform
