/*
 * Owns a tree of game objects through its root list and drives their component hooks by way of
 * Lifecycle. In a frame RunStarts has to come first, since it fills scratch_, the raw-pointer list
 * that RunUpdates and RunLateUpdates walk. Destroy only queues weak references, and FlushDestroyed
 * later carries them out. Adopt moves a root between scenes by passing its unique_ptr along.
 */
#include "platform/scene.h"

#include <stdexcept>

#include "platform/lifecycle.h"

namespace Kelo::Platform {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  Unload();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent, bool rect) {
  if (parent) {
    if (parent->scene_ != this) throw std::invalid_argument("parent belongs to another scene");
    return parent->CreateChild(std::move(name), rect);
  }
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), rect));
  // A root has no ancestors, so it is active in the hierarchy from the start.
  object->activeInHierarchy_ = true;
  roots_.push_back(std::move(object));
  return *roots_.back();
}

GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name_ != head || root->destroyPending_) continue;
    if (slash == std::string_view::npos) return root.get();
    // Names may repeat: for "A/B" a first root "A" without a "B" does not end the search, and the
    // next "A" is tried.
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  // The flag takes effect at once, so Find passes over a root awaiting destruction, and a second
  // call queues nothing.
  object.destroyPending_ = true;
  destroyObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  destroyComponents_.emplace_back(&component);
}

void Scene::Activate() {
  if (activated_) return;
  // Set before any hook runs, so a nested call returns at once.
  activated_ = true;
  // Hooks may add or destroy roots, so the loop walks a copy of weak references and skips those
  // that have gone null.
  std::vector<Ref<GameObject>> roots;
  for (const auto& root : roots_) roots.emplace_back(root.get());
  for (const auto& root : roots)
    if (root) Lifecycle::Refresh(*root);
}

void Scene::CollectLive(std::vector<Component*>& out) const {
  out.clear();
  struct Walker {
    std::vector<Component*>& out;
    void Visit(const GameObject& o) {
      // An inactive object cuts off its whole subtree.
      if (!o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (c->isActiveAndEnabled()) out.push_back(c.get());
      for (const auto& child : o.children()) Visit(*child);
    }
  } walker{out};
  for (const auto& root : roots_) walker.Visit(*root);
}

// The snapshot taken here serves the frame's Start, Update and LateUpdate phases: nothing is
// freed before FlushDestroyed, and each call re-checks that its component is still live.
void Scene::RunStarts() {
  CollectLive(scratch_);
  for (Component* c : scratch_)
    if (c->live_ && !c->started_) {
      // Marked before the call, so Start is not run a second time even if it fails midway.
      c->started_ = true;
      Lifecycle::Guard(*c, "Start", [c] { c->Start(); });
    }
}

void Scene::RunUpdates() {
  // The scene check skips components whose object a hook has moved to another scene since the
  // snapshot.
  for (Component* c : scratch_)
    if (c->live_ && c->started_ && c->owner_->scene_ == this)
      Lifecycle::Guard(*c, "Update", [c] { c->Update(); });
}

void Scene::RunLateUpdates() {
  for (Component* c : scratch_)
    if (c->live_ && c->started_ && c->owner_->scene_ == this)
      Lifecycle::Guard(*c, "LateUpdate", [c] { c->LateUpdate(); });
  scratch_.clear();
}

void Scene::FlushDestroyed() {
  scratch_.clear();
  // Destroy hooks may queue more; keep going until the queues are empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The queue is moved out first, since a hook that queues more would otherwise grow the vector
    // being iterated.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const auto& ref : components)
      if (Component* c = ref.get(); c && !c->destroyed_) Lifecycle::DestroyNow(*c);
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (const auto& ref : objects)
      if (GameObject* o = ref.get()) Lifecycle::DestroyNow(*o);
  }
}

void Scene::Unload() {
  // The loop relies on DestroyNow taking the root out of roots_.
  scratch_.clear();
  while (!roots_.empty()) Lifecycle::DestroyNow(*roots_.back());
  destroyObjects_.clear();
  destroyComponents_.clear();
}

void Scene::Adopt(GameObject& root) {
  if (root.parent_) throw std::invalid_argument("only root objects can move between scenes");
  if (root.scene_ == this) return;
  // Detach must precede SetScene, because it finds the owning list through the object's current
  // scene_. Until the push_back below, `owned` alone keeps the object alive.
  std::unique_ptr<GameObject> owned = root.scene_->Detach(root);
  Lifecycle::SetScene(root, *this);
  roots_.push_back(std::move(owned));
  Lifecycle::Refresh(root);
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != &object) continue;
    // Ownership is taken before the erase, which would otherwise delete the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
  }
  throw std::logic_error("object is not in its parent's child list");
}

}  // namespace Kelo::Platform
