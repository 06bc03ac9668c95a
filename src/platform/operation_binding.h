// Scene-bound calls: "when this button is clicked, call Foo.Bar on that object". A binding
// names a target object (default: the widget's own), optionally a component type, an
// operation and an argument:
//   {"target": "Canvas/Menu", "component": "MenuToggler", "operation": "ToggleMenuItem",
//    "argument": "language"}
// Without a component the operation goes to every component of the target that has it (and to
// the object itself for "SetActive"). A binding that reaches nobody logs a warning.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object.h"

namespace Kelo::Platform {

class GameObject;
class Settings;

struct OperationBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  nlohmann::json argument;

  // Calls the operation; `argument` replaces the stored one when not null (a slider passes its
  // value). Returns whether anything received it.
  bool Call(const nlohmann::json& argument = nullptr) const;
};

// Reads the list of bindings stored under `key` (absent: none) into `out`, which must stay in
// place until the scene is built (its targets are bound then). Targets default to the object
// holding the component.
void LoadBindings(Settings& settings, std::string_view key, std::vector<OperationBinding>& out);

void CallAll(const std::vector<OperationBinding>& bindings,
             const nlohmann::json& argument = nullptr);

}  // namespace Kelo::Platform
