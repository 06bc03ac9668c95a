/*
 * Keeps one persistent scene, at most one active scene and a queue of pending loads. Immediate and
 * queued loads share the same two steps: Build reads and constructs a scene without touching the
 * active one, and Activate swaps it in. A Build that throws therefore leaves the current scene as
 * it was. ProcessLoads works strictly from the front of the queue, and the other frame phases run
 * over whatever scenes() returns at that moment.
 */
#include "platform/scene_manager.h"

#include <stdexcept>

#include <spdlog/spdlog.h>

#include "platform/engine.h"
#include "platform/scene_builder.h"
#include "platform/settings.h"

namespace Kelo::Platform {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "Persistent", -1)) {
  persistent_->Activate();
}

SceneManager::~SceneManager() {
  UnloadAll();
}

bool SceneManager::IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    // Dots and slashes fall through to here, so "../loading" is refused before it can become part
    // of a file path.
    if (!ok) return false;
  }
  return true;
}

std::string SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
    throw SceneError("scene index " + std::to_string(buildIndex) + " is not in the build list");
  return buildList_[buildIndex];
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, int buildIndex) {
  if (!IsPlainName(name)) throw SceneError("\"" + name + "\" is not a scene name");
  int index = buildIndex;
  // A load by name recovers its build index from the list: with {"loading", "game"}, "game" gets
  // 1. If a name is listed twice the last position wins, and an unlisted scene keeps -1.
  if (index < 0)
    for (size_t i = 0; i < buildList_.size(); ++i)
      if (buildList_[i] == name) index = static_cast<int>(i);
  auto document = ReadJsonFile((folder_ / (name + ".json")).string());
  auto scene = std::make_unique<Scene>(engine_, name, index);
  SceneBuilder builder(*scene, name + ".json");
  builder.BuildScene(std::move(document));
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // Persistent roots are chosen while building; remember them before the tree changes.
  std::vector<Ref<GameObject>> survivors;
  for (const auto& root : scene->roots()) {
    const auto& def = root->definition();
    if (def && def->value("persistent", false)) survivors.emplace_back(root.get());
  }
  // The old scene goes first, so its OnDisable and OnDestroy hooks run before the new scene's
  // Awake. Those hooks are also why survivors are held as Ref and tested again below.
  if (active_) {
    active_->Unload();
    active_.reset();
  }
  for (const auto& root : survivors)
    if (root) persistent_->Adopt(*root);
  active_ = std::move(scene);
  active_->Activate();
}

Scene& SceneManager::Load(int buildIndex) {
  // The frame phases walk raw Scene pointers, which replacing the active scene would leave
  // dangling.
  if (engine_.inFrame()) throw std::logic_error("SceneManager::Load during a frame; use LoadAsync");
  Activate(Build(NameOf(buildIndex), buildIndex));
  return *active_;
}

Scene& SceneManager::Load(std::string_view name) {
  if (engine_.inFrame()) throw std::logic_error("SceneManager::Load during a frame; use LoadAsync");
  Activate(Build(std::string(name), -1));
  return *active_;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(int buildIndex) {
  auto load = std::make_shared<SceneLoad>();
  load->buildIndex_ = buildIndex;
  // A bad index is reported on a handle that is already done and never enters the queue. The
  // overload taking a name has no such check; a bad name fails later, in Build.
  try {
    load->name_ = NameOf(buildIndex);
  } catch (const SceneError& e) {
    load->error_ = e.what();
    load->done_ = true;
    spdlog::error("{}", load->error_);
    return load;
  }
  queue_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = std::string(name);
  queue_.push_back(load);
  return load;
}

void SceneManager::ProcessLoads() {
  while (!queue_.empty()) {
    // A copy of the shared pointer, so the load outlives its removal from the queue below.
    const auto load = queue_.front();
    // A held load keeps its built scene between frames, so the file is read and built once however
    // long activation waits.
    if (!load->scene_) {
      try {
        load->scene_ = Build(load->name_, load->buildIndex_);
      } catch (const std::exception& e) {
        load->error_ = e.what();
        load->done_ = true;
        spdlog::error("{}", load->error_);
        queue_.erase(queue_.begin());
        continue;
      }
    }
    // Returning, not skipping ahead, keeps request order: a held load also holds back the loads
    // queued behind it.
    if (!load->allowActivation) return;
    // Removed before activation because hooks run by Activate may queue further loads. The loop
    // then picks those up in this same call.
    queue_.erase(queue_.begin());
    Activate(std::move(load->scene_));
    load->done_ = true;
  }
}

std::vector<Scene*> SceneManager::scenes() const {
  std::vector<Scene*> list{persistent_.get()};
  if (active_) list.push_back(active_.get());
  return list;
}

void SceneManager::RunStarts() {
  for (Scene* s : scenes()) s->RunStarts();
}
void SceneManager::RunUpdates() {
  for (Scene* s : scenes()) s->RunUpdates();
}
void SceneManager::RunLateUpdates() {
  for (Scene* s : scenes()) s->RunLateUpdates();
}
void SceneManager::FlushDestroyed() {
  for (Scene* s : scenes()) s->FlushDestroyed();
}

void SceneManager::UnloadAll() {
  queue_.clear();
  if (active_) {
    active_->Unload();
    active_.reset();
  }
  if (persistent_) persistent_->Unload();
}

void SceneManager::MarkPersistent(GameObject& root) {
  if (root.parent()) throw std::invalid_argument("only root objects can be made persistent");
  persistent_->Adopt(root);
}

bool SceneManager::HasReadPrefab(std::string_view name) const {
  for (const auto& entry : prefabs_)
    if (entry.first == name) return true;
  return false;
}

std::shared_ptr<const nlohmann::json> SceneManager::LoadPrefab(std::string_view name) {
  // The cache can be searched before the name is checked, since an entry is added only after its
  // name and file were accepted. Entries are not refreshed, so a file edited after its first read
  // keeps its old definition.
  for (const auto& [key, value] : prefabs_)
    if (key == name) return value;
  if (!IsPlainName(name)) throw SceneError("\"" + std::string(name) + "\" is not a prefab name");
  auto document = ReadJsonFile((folder_ / "prefabs" / (std::string(name) + ".json")).string());
  prefabs_.emplace_back(std::string(name), document);
  return document;
}

}  // namespace Kelo::Platform
