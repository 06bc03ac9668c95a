/*
 * Keeps the scene tree and its components' states in step. Changes to active flags, parents and
 * component lists end in Lifecycle::Sync, which compares the state a component should have with
 * the one it has and runs the hooks for the difference. Hooks can change the tree while it is
 * being walked, so the walks that run them hold Ref handles and check them again before use. World
 * placement is not stored: each query computes it from the parent chain.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include <spdlog/spdlog.h>

#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/lifecycle.h"
#include "platform/scene.h"
#include "platform/sequences.h"

namespace Kelo::Platform {

// ---- Component ----------------------------------------------------------------------------

Component::Component() = default;
Component::~Component() = default;

// live_ is set just before OnEnable and cleared just before OnDisable, so a sequence can be
// started from OnEnable but is refused from Awake or OnDisable.
bool Component::StartSequence(ZeltUtility::Task<void> sequence, std::string name) {
  if (!live_) {
    spdlog::warn("sequence \"{}\" of {} on {} not started: the component is not active", name,
                 typeName().empty() ? "a component" : typeName(), gameObject().Path());
    return false;
  }
  if (!sequences_) sequences_ = std::make_unique<SequenceSet>();
  sequences_->Start(std::move(sequence), std::move(name), *this);
  return true;
}

void Component::StopAllSequences() {
  if (sequences_) sequences_->CancelAll(engine());
}

std::size_t Component::runningSequences() const {
  return sequences_ ? sequences_->running() : 0;
}

Engine& Component::engine() const {
  return owner_->engine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Lifecycle::Sync(*this);
}

// The static empty string gives the returned reference something to refer to when type_ is null.
const std::string& Component::typeName() const {
  static const std::string unnamed;
  return type_ ? type_->name : unnamed;
}

namespace {

// The one lookup of an operation by name, for calling it and for asking whether it exists.
const Operation* FindOperation(const ComponentType* type, std::string_view operation) {
  if (!type) return nullptr;
  auto it = type->operations.find(std::string(operation));
  return it == type->operations.end() ? nullptr : &it->second;
}

// The one operation an object answers itself, whatever its components.
constexpr std::string_view kObjectSetActive = "SetActive";

}  // namespace

bool Component::Invoke(std::string_view operation, const nlohmann::json& argument) {
  const Operation* call = FindOperation(type_, operation);
  if (!call) return false;
  (*call)(*this, argument);
  return true;
}

bool Component::Answers(std::string_view operation) const {
  return FindOperation(type_, operation) != nullptr;
}

// ---- Lifecycle ----------------------------------------------------------------------------

namespace {

// Lists parents before their children; Refresh depends on that order.
void CollectSubtree(GameObject& object, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&object);
  for (size_t i = 0; i < object.childCount(); ++i) CollectSubtree(object.child(i), out);
}

}  // namespace

// Brings one component to the state its flags call for; calling it again with nothing changed runs
// no hook. Awake does not depend on enabled_, so a disabled component on a live object is awoken
// but gets no OnEnable.
void Lifecycle::Sync(Component& c) {
  GameObject& o = *c.owner_;
  auto objectLive = [&] { return !c.destroyed_ && o.activeInHierarchy_ && o.scene_->activated(); };
  if (objectLive() && !c.awoken_) {
    // Set before the hook runs, so a nested Sync from inside Awake does not awaken it twice. live_
    // below follows the same rule.
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
  }
  // Evaluated afresh, because Awake may have disabled the component or deactivated its object.
  const bool shouldLive = objectLive() && c.awoken_ && c.enabled_;
  if (shouldLive && !c.live_) {
    c.live_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
    c.StopAllSequences();
  }
}

// Works in two passes: the flags of the whole subtree first, then the hooks, so that a hook sees
// flags that agree with each other. A child with activeSelf_ true under an inactive parent gets
// false && true = false, and comes back with its parent.
void Lifecycle::Refresh(GameObject& object) {
  std::vector<Ref<GameObject>> subtree;
  CollectSubtree(object, subtree);
  for (const auto& ref : subtree) {
    GameObject& o = *ref;
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    o.activeInHierarchy_ = parentActive && o.activeSelf_;
  }
  for (const auto& ref : subtree) {
    GameObject* o = ref.get();
    // A hook run earlier in this loop may have destroyed this object.
    if (!o) continue;
    // Goes by index and reads the size each time, since a hook may add components and so
    // invalidate iterators.
    for (size_t i = 0; i < o->components_.size(); ++i) Sync(*o->components_[i]);
  }
}

// Runs in phases over the whole subtree: mark, OnDisable, stop sequences, OnDestroy, free. Each
// hook thus runs while the subtree's objects are still owned by the tree. Components that were not
// awoken get no OnDestroy.
void Lifecycle::DestroyNow(GameObject& object) {
  std::vector<Ref<GameObject>> subtree;
  CollectSubtree(object, subtree);
  std::vector<Ref<Component>> components;
  for (const auto& ref : subtree) {
    ref->destroyPending_ = true;
    for (const auto& c : ref->components_) {
      // Marked before the first hook, so a Sync caused by a hook cannot awaken or enable anything
      // here.
      c->destroyed_ = true;
      components.emplace_back(c.get());
    }
  }
  for (const auto& ref : components)
    if (Component* c = ref.get(); c && c->live_) {
      c->live_ = false;
      Guard(*c, "OnDisable", [&] { c->OnDisable(); });
    }
  for (const auto& ref : components)
    if (Component* c = ref.get()) c->StopAllSequences();
  for (const auto& ref : components)
    if (Component* c = ref.get(); c && c->awoken_) {
      c->awoken_ = false;
      Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  // Freeing the subtree releases every object and component in it.
  std::unique_ptr<GameObject> owned = object.scene_->Detach(object);
}

void Lifecycle::DestroyNow(Component& c) {
  c.destroyed_ = true;
  if (c.live_) {
    c.live_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  c.StopAllSequences();
  if (c.awoken_) {
    c.awoken_ = false;
    Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  auto& list = c.owner_->components_;
  // Erasing frees the component, so c must not be used after this.
  std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

// Every object holds its own scene pointer, so a move between scenes has to reach all descendants.
void Lifecycle::SetScene(GameObject& object, Scene& scene) {
  object.scene_ = &scene;
  for (const auto& child : object.children_) SetScene(*child, scene);
}

// ---- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name, bool rect)
    : name_(std::move(name)), scene_(&scene), isRect_(rect) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
  return scene_->engine();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Lifecycle::Refresh(*this);
}

void GameObject::SetRect(const RectLayout& layout) {
  isRect_ = true;
  rect_ = layout;
}

// A plain parent counts as size zero, which leaves a rect child with its own rect_.size.
Vec2 GameObject::ParentRectSize() const {
  if (!parent_ || !parent_->isRect_) return {0, 0};
  return parent_->LocalRect().size();
}

Rect GameObject::ParentLocalRect() const {
  if (!parent_ || !parent_->isRect_) return {};
  return parent_->LocalRect();
}

// For a parent 1080 wide, anchors from x 0 to 1, size.x -40 and pivot.x 0.5, the width is 1080 -
// 40 = 1040 and the left edge lies at -520.
Rect GameObject::LocalRect() const {
  if (!isRect_) return {};
  const Vec2 parentSize = ParentRectSize();
  const Vec2 size = Scale(parentSize, rect_.anchorMax - rect_.anchorMin) + rect_.size;
  return {-rect_.pivot.x * size.x, -rect_.pivot.y * size.y, size.x, size.y};
}

Affine2 GameObject::LocalMatrix() const {
  Vec2 origin = transform.position.xy();
  if (isRect_ && parent_ && parent_->isRect_) {
    const Rect parentRect = parent_->LocalRect();
    // The point between the anchors that the pivot refers to, as a fraction of the parent. With
    // anchors from 0 to 1 and pivot 0.25 in a parent spanning -500 to 500, it lies at -500 + 1000
    // * 0.25 = -250.
    const Vec2 reference = rect_.anchorMin + Scale(rect_.anchorMax - rect_.anchorMin, rect_.pivot);
    origin = origin + parentRect.min() + Scale(parentRect.size(), reference);
  }
  return Affine2::TRS(origin, transform.rotation.z, transform.scale.xy());
}

Affine2 GameObject::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

float GameObject::WorldZ() const {
  float z = 0;
  for (const GameObject* o = this; o; o = o->parent_) z += o->transform.position.z;
  return z;
}

Vec3 GameObject::WorldPosition() const {
  return {WorldMatrix().Apply({0, 0}), WorldZ()};
}

// The position is stored in the parent's space, so the world offset goes through the inverse of
// the parent's matrix: under a parent scaled by 2, a move of 10 adds 5. If there is no inverse,
// the offset is added as it is. Depth is not scaled, so z takes the plain difference.
void GameObject::SetWorldPosition(Vec3 world) {
  const Vec3 current = WorldPosition();
  Vec2 delta = world.xy() - current.xy();
  if (parent_) {
    if (auto inverse = parent_->WorldMatrix().Inverse()) delta = inverse->ApplyVector(delta);
  }
  transform.position.x += delta.x;
  transform.position.y += delta.y;
  transform.position.z += world.z - current.z;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (const GameObject* p = newParent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("cannot parent an object under itself");
  // Read before detaching, while the old parent chain still determines the placement.
  const Vec3 world = WorldPosition();
  std::unique_ptr<GameObject> self = scene_->Detach(*this);
  Scene& target = newParent ? *newParent->scene_ : *scene_;
  Lifecycle::SetScene(*this, target);
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    target.roots_.push_back(std::move(self));
  // Needs the new parent_ in place, since the offset is converted into that parent's space. It
  // restores the position; rotation and scale keep their local values.
  if (keepWorld) SetWorldPosition(world);
  // Comes last, so that hooks run with the object already linked into its new place.
  Lifecycle::Refresh(*this);
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index is the final position: moving A to 2 in A B C D first leaves B C D, then gives B C A
// D.
void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = siblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

// Empty parts and "." stay on the current object, so "a//b" equals "a/b" and an empty path returns
// this object. Stepping above a root yields nullptr. Objects waiting to be destroyed are passed
// over, so a replacement of the same name is found.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") {
      current = current->parent_;
    } else if (!part.empty() && part != ".") {
      const GameObject* next = nullptr;
      for (const auto& child : current->children_)
        if (child->name_ == part && !child->destroyPending_) {
          next = child.get();
          break;
        }
      current = next;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

GameObject& GameObject::CreateChild(std::string name, bool rect) {
  auto child = std::unique_ptr<GameObject>(new GameObject(*scene_, std::move(name), rect));
  child->parent_ = this;
  // With no components yet there are no hooks to run, so copying the parent's flag is enough.
  child->activeInHierarchy_ = activeInHierarchy_;
  children_.push_back(std::move(child));
  return *children_.back();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  // Looked up by the object's dynamic type, and before Sync, because hooks may already need the
  // type's name or operations.
  c.type_ = engine().registry().Find(std::type_index(typeid(c)));
  components_.push_back(std::move(component));
  Lifecycle::Sync(c);
  return c;
}

bool GameObject::SendMessage(std::string_view operation, const nlohmann::json& argument) {
  bool received = false;
  if (operation == kObjectSetActive && argument.is_boolean()) {
    SetActive(argument.get<bool>());
    received = true;
  }
  // Taken after SetActive has run its hooks, and as handles, because an operation may add or
  // destroy components. Ones added during the calls are not reached.
  std::vector<Ref<Component>> targets;
  for (const auto& c : components_) targets.emplace_back(c.get());
  for (const auto& component : targets)
    if (Component* c = component.get(); c && !c->destroyed_)
      received |= c->Invoke(operation, argument);
  return received;
}

bool GameObject::Answers(std::string_view operation) const {
  if (operation == kObjectSetActive) return true;
  for (const auto& c : components_)
    if (!c->destroyed_ && c->Answers(operation)) return true;
  return false;
}

}  // namespace Kelo::Platform
