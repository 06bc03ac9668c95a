// Scene loading: scenes by build index or name from content/scenes/NAME.json, asynchronous
// loads whose activation can be held back, and a persistent scene for objects that survive
// scene changes.
//
// Exactly one scene is active at a time (nullptr before the first load). Activating a loaded
// scene unloads the active one first (OnDisable and OnDestroy for everything in it), then moves
// the new scene's roots marked "persistent" into the persistent scene and activates the rest.
// The persistent scene is always active; its objects update and draw before the active
// scene's. Thread: main only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace Kelo::Platform {

class Engine;

// An asynchronous load. The scene is built during the frame after the request; it becomes the
// active scene in the first frame at which allowActivation is true.
class SceneLoad {
 public:
  // Activation is held back while this is false. May be changed at any time.
  bool allowActivation = true;

  // 0 until the scene is built, 0.9 while built and waiting for activation, 1 when done.
  float progress() const { return done_ ? 1.0f : scene_ ? 0.9f : 0.0f; }
  bool isDone() const { return done_; }
  // A failed load is done, with the reason here (also logged as an error).
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return name_; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class SceneManager;
  std::string name_;
  int buildIndex_ = -1;
  std::unique_ptr<Scene> scene_;
  bool done_ = false;
  std::string error_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // The folder holding NAME.json scene files and prefabs/NAME.json prefab files.
  void SetScenesFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& scenesFolder() const { return folder_; }
  // Scene names by build index.
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }

  // Loads and activates a scene at once, replacing the active one. Not allowed during a frame
  // (throws std::logic_error); use LoadAsync there. Throws SceneError when the name is not a
  // plain scene name, the index is outside the build list, or the file is missing or invalid
  // (the active scene is then kept).
  Scene& Load(int buildIndex);
  Scene& Load(std::string_view name);

  // Queues a load (see SceneLoad). Loads complete in request order. A failure is reported on
  // the returned handle; the active scene is then kept.
  std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);
  std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);

  Scene* active() const { return active_.get(); }
  Scene& persistent() { return *persistent_; }

  // Moves a root object (with its subtree) into the persistent scene so it survives scene
  // changes. Throws std::invalid_argument for an object that is not a root.
  void MarkPersistent(GameObject& root);

  // A prefab definition from prefabs/NAME.json (read once, then cached). Throws SceneError.
  std::shared_ptr<const nlohmann::json> LoadPrefab(std::string_view name);
  // Whether LoadPrefab has read prefabs/NAME.json (a scene built so far places it).
  bool HasReadPrefab(std::string_view name) const;

  // True for names made of letters, digits, '_' and '-' only: scene and prefab names never
  // carry a path.
  static bool IsPlainName(std::string_view name);

  // Frame phases, called by Engine::Tick in this order.
  void ProcessLoads();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  // Unloads the active and the persistent scene (engine shutdown).
  void UnloadAll();

  // The scenes in update and draw order: persistent first, then the active one.
  std::vector<Scene*> scenes() const;

 private:
  std::unique_ptr<Scene> Build(const std::string& name, int buildIndex);
  void Activate(std::unique_ptr<Scene> scene);
  std::string NameOf(int buildIndex) const;

  Engine& engine_;
  std::filesystem::path folder_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<std::shared_ptr<SceneLoad>> queue_;
  std::vector<std::pair<std::string, std::shared_ptr<const nlohmann::json>>> prefabs_;
};

}  // namespace Kelo::Platform
