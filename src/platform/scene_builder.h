// Building game objects from scene-file definitions.
//
// A scene file is {"objects": [OBJECT, ...]}; an OBJECT is
//   {
//     "name": "Card",                       required
//     "active": true,                       default true
//     "persistent": false,                  roots only: survives scene changes
//     "transform": {"position": [x, y, z], "rotation": z or [x, y, z], "scale": s or [x, y(, z)]},
//     "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "size": [w, h],
//              "position": ..., "rotation": ..., "scale": ...},     instead of "transform"
//     "components": [{"type": "Image", "enabled": true, ...settings}, ...],
//     "children": [OBJECT, ...]
//   }
// or an instance of a prefab, {"prefab": "NAME", ...}: the object of prefabs/NAME.json, where
// each other key given replaces the prefab's ("name", "transform" or "rect", "active"), except
// "components" and "children", which are added after the prefab's own. Prefabs may hold
// instances of other prefabs, up to kMaxPrefabDepth deep.
// A prefab file holds one OBJECT. Errors are SceneError with the place named
// ("demo.json: Canvas/Title components[0] (Text).fontSize: expected a number").
// Thread: main only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace Kelo::Platform {

class SceneBuilder {
 public:
  // `source` names the file in error messages.
  SceneBuilder(Scene& scene, std::string source);

  // Builds every root of a scene document into the scene. The document is kept alive by the
  // objects' definitions.
  void BuildScene(std::shared_ptr<const nlohmann::json> document);

  // Builds one object (with its subtree) from `definition` under `parent`. Its components are
  // created and loaded and its references bound before any hook can run; hooks then run as its
  // activation implies.
  GameObject& BuildObject(std::shared_ptr<const nlohmann::json> definition, GameObject* parent);

  static constexpr int kMaxPrefabDepth = 16;

  // The roots marked "persistent" by the last BuildScene.
  const std::vector<GameObject*>& persistentRoots() const { return persistent_; }

 private:
  GameObject& Build(const std::shared_ptr<const nlohmann::json>& document,
                    const nlohmann::json& node, GameObject* parent, const std::string& place);
  void ResolveDeferred();
  // The definition of an instance of a prefab: the prefab's object with the instance's keys.
  std::shared_ptr<const nlohmann::json> ExpandPrefab(const nlohmann::json& node,
                                                     const std::string& where);

  Scene& scene_;
  std::string source_;
  std::vector<std::function<void()>> deferred_;
  std::vector<GameObject*> persistent_;
  GameObject* top_ = nullptr;  // first object made by BuildObject, removed again on failure
  // The "active" flag of the object Build made last (for a prefab instance, the merged one).
  bool builtActive_ = true;
  int prefabDepth_ = 0;
};

// Reads and parses a JSON file. Throws SceneError when it cannot be read or parsed.
std::shared_ptr<const nlohmann::json> ReadJsonFile(const std::string& path);

}  // namespace Kelo::Platform
