// Reading a component's settings from its scene-file entry.
//
// A component entry is a JSON object: {"type": "Text", "enabled": true, ...settings}. Each
// component's Load(Settings&) reads its own keys with typed getters (a missing key gives the
// default; a key of the wrong type is an error naming its place) and binds references to other
// objects by path. References are bound after the whole scene has been built, so they may point
// forward in the file.
//
// Reference paths: "Canvas/Panel/Button" starts at the scene's roots; "./Child" and
// "../Sibling" start at the object holding the component. A reference to a component type binds
// the first component of that type on the object found. A missing target is an error; JSON null
// leaves the reference empty.
//
// Value forms: numbers; booleans; strings; vectors as [x, y] or [x, y, z]; colours as "#RRGGBB",
// "#RRGGBBAA" or [r, g, b(, a)] in 0..1. Thread: main only (scenes are built there).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Kelo::Platform {

// A scene file or prefab that cannot be built; the message names the place.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reference path that names no object, or an object without the expected component. Apart
// from the other errors because a prefab's reference may need the scene it is placed in.
class ReferenceError : public SceneError {
 public:
  using SceneError::SceneError;
};

// Resolves a reference path (see above) from `from`. Returns nullptr when nothing matches.
GameObject* ResolveReference(const GameObject& from, std::string_view path);

// Parsers shared with animation clips; they throw SceneError with `place` on a bad value.
Vec2 ParseVec2(const nlohmann::json& value, const std::string& place);
Vec3 ParseVec3(const nlohmann::json& value, const std::string& place);
Color ParseColor(const nlohmann::json& value, const std::string& place);

class Settings {
 public:
  // `values` must outlive the Settings; `deferred` collects the reference bindings.
  Settings(const nlohmann::json& values, std::string place, GameObject& owner,
           std::vector<std::function<void()>>& deferred);

  GameObject& owner() const { return *owner_; }
  bool Has(std::string_view key) const;
  // The raw value, or nullptr when absent.
  const nlohmann::json* Find(std::string_view key) const;

  float Float(std::string_view key, float fallback) const;
  double Double(std::string_view key, double fallback) const;
  int Int(std::string_view key, int fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key, std::string fallback) const;
  Vec2 GetVec2(std::string_view key, Vec2 fallback) const;
  Vec3 GetVec3(std::string_view key, Vec3 fallback) const;
  Color GetColor(std::string_view key, Color fallback) const;
  std::vector<std::string> Strings(std::string_view key) const;
  std::vector<float> Floats(std::string_view key) const;

  // Binds `slot` to the object (T = GameObject) or first T component at the path stored under
  // `key`, once the scene is built. Absent key or null: the slot stays empty.
  template <class T>
  void Bind(std::string_view key, Ref<T>& slot) {
    const nlohmann::json* value = Find(key);
    if (!value || value->is_null()) return;
    if (!value->is_string()) Fail(key, "expected a reference path");
    BindPath(value->get<std::string>(), Place(key), slot);
  }
  // A list of paths; entries that are null stay empty.
  template <class T>
  void BindList(std::string_view key, std::vector<Ref<T>>& slots) {
    const nlohmann::json* value = Find(key);
    if (!value || value->is_null()) return;
    if (!value->is_array()) Fail(key, "expected a list of reference paths");
    slots.assign(value->size(), Ref<T>{});
    for (size_t i = 0; i < value->size(); ++i) {
      const auto& entry = (*value)[i];
      if (entry.is_null()) continue;
      if (!entry.is_string()) Fail(key, "expected a list of reference paths");
      BindPath(entry.get<std::string>(), Place(key) + "[" + std::to_string(i) + "]", slots[i]);
    }
  }

  [[noreturn]] void Fail(std::string_view key, std::string_view message) const;
  std::string Place(std::string_view key) const;
  // Where reference bindings are collected (for helpers that read nested settings).
  std::vector<std::function<void()>>& deferred() const { return *deferred_; }

 private:
  template <class T>
  void BindPath(std::string path, std::string place, Ref<T>& slot) {
    GameObject* from = owner_;
    deferred_->push_back([from, path = std::move(path), place = std::move(place), &slot] {
      GameObject* target = ResolveReference(*from, path);
      if (!target) throw ReferenceError(place + ": no object at \"" + path + "\"");
      if constexpr (std::is_same_v<T, GameObject>) {
        slot = target;
      } else {
        T* component = target->GetComponent<T>();
        if (!component)
          throw ReferenceError(place + ": \"" + path + "\" has no component of the expected type");
        slot = component;
      }
    });
  }

  const nlohmann::json* values_;
  std::string place_;
  GameObject* owner_;
  std::vector<std::function<void()>>* deferred_;
};

}  // namespace Kelo::Platform
