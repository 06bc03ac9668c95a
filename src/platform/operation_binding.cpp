/*
 * Turns scene entries into bindings and carries out their calls. LoadBindings fills a list whose
 * targets are resolved later, Call finds the receivers on the target and passes them the
 * operation, and Unreachable walks the same choices beforehand to explain a call that would reach
 * nobody. A component name narrows the receivers; without one the object passes the operation on
 * itself.
 */
#include "platform/operation_binding.h"

#include <spdlog/spdlog.h>

#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

// A null override means "use the stored argument", so a caller cannot replace a stored value with
// null. An exception ends the call with false, even if an earlier component had already received
// it.
bool OperationBinding::Call(const nlohmann::json& override) const {
  GameObject* object = target.get();
  if (!object) {
    spdlog::warn("Operation {} not called: its target is gone", operation);
    return false;
  }
  const nlohmann::json& arg = override.is_null() ? argument : override;
  bool received = false;
  try {
    if (component.empty()) {
      received = object->SendMessage(operation, arg);
    } else {
      // The matches are gathered before the first call because an operation may change the
      // object's component list; a Ref whose component has been destroyed reads null and is
      // skipped.
      std::vector<Ref<Component>> matches;
      for (const auto& c : object->components())
        if (Receives(*c)) matches.emplace_back(c.get());
      // The |= still calls the remaining matches after one has answered.
      for (const auto& c : matches)
        if (c) received |= c->Invoke(operation, arg);
    }
  } catch (const std::exception& e) {
    // A scene binding with the wrong argument, or a failing operation: the widget goes on.
    spdlog::error("Operation {} on {}: {}", operation, object->Path(), e.what());
    return false;
  }
  if (!received) spdlog::warn("Operation {} has no receiver on {}", operation, object->Path());
  return received;
}

// The checks go from target to type to component to operation, so the text names the first thing
// that is wrong.
std::string OperationBinding::Unreachable() const {
  const GameObject* object = target.get();
  if (!object) return "its target is gone";
  const std::string on = " on \"" + object->Path() + "\"";
  if (component.empty())
    return object->Answers(operation) ? ""
                                      : "no component has the operation \"" + operation + "\"" + on;
  if (!object->engine().registry().Find(component))
    return "\"" + component + "\" is not a component type";
  // Tells a type missing from the object from one that is there without the operation. With
  // several components of the type, one that answers is enough.
  bool carried = false;
  for (const auto& c : object->components()) {
    if (!Receives(*c)) continue;
    if (c->Answers(operation)) return "";
    carried = true;
  }
  if (!carried) return "no " + component + " component" + on;
  return component + " has no operation \"" + operation + "\"" + on;
}

void LoadBindings(Settings& s, std::string_view key, std::vector<OperationBinding>& bindings) {
  bindings.clear();
  const nlohmann::json* list = s.Find(key);
  if (!list || list->is_null()) return;
  if (!list->is_array()) s.Fail(key, "expected a list of {\"operation\": ...}");
  // Sized once before the loop: Bind is handed each element's target to fill in later, and growing
  // the vector would move the elements away.
  bindings.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    const std::string place = std::string(key) + "[" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("operation") || !entry["operation"].is_string())
      s.Fail(place, "expected {\"operation\": \"...\"}");
    OperationBinding& b = bindings[i];
    b.operation = entry["operation"].get<std::string>();
    b.component = entry.value("component", "");
    b.argument = entry.value("argument", nlohmann::json());
    // The owner stays the target when the entry has none or a null one.
    b.target = &s.owner();
    b.place = s.Place(place);
    if (auto t = entry.find("target"); t != entry.end() && !t->is_null()) {
      if (!t->is_string()) s.Fail(place + ".target", "expected a reference path");
      // Settings binds lazily, after the scene is built; reuse it through a one-entry view.
      const nlohmann::json view = {{"target", *t}};
      Settings targetSettings(view, s.Place(place), s.owner(), s.deferred());
      targetSettings.Bind("target", b.target);
    }
  }
}

// The pointers hold only until the vector is resized or destroyed.
std::vector<const OperationBinding*> BindingsOf(const std::vector<OperationBinding>& bindings) {
  std::vector<const OperationBinding*> out;
  for (const auto& b : bindings) out.push_back(&b);
  return out;
}

// Works on a copy, since an operation may change or destroy the list it was called from. Call
// catches standard exceptions, so one failing binding does not stop the next.
void CallAll(const std::vector<OperationBinding>& bindings, const nlohmann::json& argument) {
  const auto snapshot = bindings;
  for (const auto& b : snapshot) b.Call(argument);
}

}  // namespace Kelo::Platform
