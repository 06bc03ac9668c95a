// A scene: the tree of game objects loaded from one scene file, plus the frame phases that run
// its components.
//
// A scene is built inactive: its objects exist and can be found, but no component hook runs
// until Activate(). Deactivated objects and components are skipped by every phase. Destroy
// requests are queued and carried out by FlushDestroyed() at the end of the frame, so pointers
// stay valid for the rest of the frame in which Destroy was called.
// Thread: main only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/game_object.h"

namespace Kelo::Platform {

class Engine;

class Scene {
 public:
  // `buildIndex` is the scene's index in the build list, or -1.
  Scene(Engine& engine, std::string name, int buildIndex);
  // Tears down like Unload(): OnDisable and OnDestroy for every live component.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }
  bool activated() const { return activated_; }

  // Creates an active object, as a root (parent nullptr) or under `parent` (of this scene).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr, bool rect = false);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // The object at a path of names from the scene's roots ("Canvas/Panel/Button"); nullptr when
  // there is none. Inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  // First component of type T in tree order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_)
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }

  // Queues the object (with its subtree) or the component for destruction at the end of the
  // frame. Expects an object or component of this scene. Calling it twice is harmless.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Builds a new object from `original`'s scene definition (its state as loaded, not as it is
  // now) under `parent` (nullptr: a root). References inside the definition that start with
  // "./" or "../" resolve within the copy. Throws SceneError when the original has no
  // definition (objects made in code) or the definition is invalid.
  GameObject& Instantiate(const GameObject& original, GameObject* parent);
  // The same from a definition (an object of a scene file or prefab).
  GameObject& Instantiate(const std::shared_ptr<const nlohmann::json>& definition,
                          GameObject* parent);

  // Builds an instance of the prefab prefabs/NAME.json (see scene_builder.h) under `parent`,
  // named `objectName` (empty: the prefab's own name), active as the prefab says. Throws SceneError when the
  // prefab cannot be read or built; nothing of it is left in the scene then.
  GameObject& InstantiatePrefab(const std::string& prefab, GameObject* parent,
                                const std::string& objectName = {});

  // Engine-facing frame phases (called by SceneManager).
  void Activate();    // Awake/OnEnable for everything active, in tree order
  void RunStarts();   // Start for every live component not yet started
  void RunUpdates();  // Update for every live started component
  void RunLateUpdates();
  void FlushDestroyed();
  // OnDisable and OnDestroy for everything, then frees the tree. The scene stays usable (empty).
  void Unload();

  // Takes a root object of another scene (with its subtree) into this one, keeping its state
  // and running the hooks the move implies.
  void Adopt(GameObject& root);

 private:
  friend class GameObject;
  friend class SceneBuilder;
  friend struct Lifecycle;

  void CollectLive(std::vector<Component*>& out) const;
  std::unique_ptr<GameObject> Detach(GameObject& object);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool activated_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Component*> scratch_;
};

}  // namespace Kelo::Platform
