// Button: a selectable that raises its click when the pointer is pressed and released on it
// while it is interactable. The click first calls the scene's bindings ("onClick" in the scene
// file, see operation_binding.h), then the listeners added from code.
#pragma once

#include <vector>

#include "platform/operation_binding.h"
#include "platform/selectable.h"
#include "platform/signal.h"

namespace Kelo::Platform {

class Button : public Selectable {
 public:
  Signal<> onClick;
  std::vector<OperationBinding> onClickBindings;
  std::vector<const OperationBinding*> Bindings() const override {
    return BindingsOf(onClickBindings);
  }

  // Raises the click as a pointer would, whether or not the button is interactable (code that
  // presses a button on the player's behalf decides that itself).
  void Press();

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  // Adds "onClick": a list of bindings.
  void Load(Settings& settings) override;
};

}  // namespace Kelo::Platform
