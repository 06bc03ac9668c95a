// Toggle: an on/off switch. A click flips it; its look follows its state after the frame's
// updates: the "graphic" object (a check mark, a knob) is shown only while on, and when
// "onSprite" / "offSprite" are given the target graphic's image shows the one of its state.
// Changing the state (by the pointer or SetIsOn) raises onValueChanged with the new state, then
// calls the "onValueChanged" bindings with it, only when it really changed.
#pragma once

#include <string>
#include <vector>

#include "platform/operation_binding.h"
#include "platform/selectable.h"
#include "platform/signal.h"

namespace Kelo::Platform {

class Toggle : public Selectable {
 public:
  Ref<GameObject> graphic;
  std::string onSprite, offSprite;
  Signal<bool> onValueChanged;
  std::vector<OperationBinding> onValueChangedBindings;
  std::vector<const OperationBinding*> Bindings() const override {
    return BindingsOf(onValueChangedBindings);
  }

  bool isOn() const { return isOn_; }
  // Notifies when the state changes.
  void SetIsOn(bool on);
  // Sets the state without notifying anyone (a screen showing a stored preference).
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  // Adds "isOn", "graphic" (path), "onSprite", "offSprite", "onValueChanged" (bindings).
  void Load(Settings& settings) override;
  void LateUpdate() override;

 private:
  bool isOn_ = true;
};

}  // namespace Kelo::Platform
