// Scene-bound calls: "when this button is clicked, call Foo.Bar on that object". A binding
// names a target object (default: the widget's own), optionally a component type, an
// operation and an argument:
//   {"target": "Canvas/Menu", "component": "MenuToggler", "operation": "ToggleMenuItem",
//    "argument": "language"}
// Without a component the operation goes to every component of the target that has it (and to
// the object itself for "SetActive"). A binding that reaches nobody logs a warning when called;
// the game's content check asks each binding beforehand (Unreachable) with the same lookups.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {

class GameObject;
class Settings;

struct OperationBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  nlohmann::json argument;
  // Where the binding was read ("game.json: UI/Menu/Close components[1] (Button).onClick[0]").
  std::string place;

  // Calls the operation; `argument` replaces the stored one when not null (a slider passes its
  // value). Returns whether anything received it.
  bool Call(const nlohmann::json& argument = nullptr) const;

  // Why Call would reach nobody, as far as the scene tells before any call: the target is gone,
  // the named component type is not registered or not on the target, or no component of the
  // target (of the named type, when one is named) has the operation. Empty when it reaches
  // something. The argument's type is not checked.
  std::string Unreachable() const;

 private:
  bool Receives(const Component& c) const { return component.empty() || c.typeName() == component; }
};

// Reads the list of bindings stored under `key` (absent: none) into `out`, which must stay in
// place until the scene is built (its targets are bound then). Targets default to the object
// holding the component.
void LoadBindings(Settings& settings, std::string_view key, std::vector<OperationBinding>& out);

// The addresses of `bindings`, for Component::Bindings.
std::vector<const OperationBinding*> BindingsOf(const std::vector<OperationBinding>& bindings);

void CallAll(const std::vector<OperationBinding>& bindings,
             const nlohmann::json& argument = nullptr);

}  // namespace Kelo::Platform
