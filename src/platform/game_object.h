// Game objects: a named node of a scene tree with a transform, an active flag and components.
//
// An object is either a plain object, placed by its transform in its parent's space, or a UI
// rectangle ("rect" object), which additionally has anchors, a pivot and a size and is placed
// relative to its parent's rectangle:
//   size   = parentSize * (anchorMax - anchorMin) + rect.size
//   pivot  = parentMin + parentSize * lerp(anchorMin, anchorMax, pivot) + transform.position
// where pivot is where the object's own origin lies in its parent's local space. For a rect
// object transform.position is therefore the anchored position. The local rectangle, in the
// object's own space, has its origin at the pivot.
//
// Ownership: a scene owns its root objects, an object owns its children and components, all by
// unique pointer; parent links are plain pointers kept valid by that ownership. Objects are not
// copyable; Scene::Instantiate rebuilds a copy from the object's scene definition.
// Thread: main only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Kelo::Platform {

class Scene;

struct Transform {
  Vec3 position;  // local position; the anchored position for rect objects
  Vec3 rotation;  // Euler angles in degrees; drawing applies z only
  Vec3 scale{1, 1, 1};
};

struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};  // added to the anchored span; the full size for point anchors
};

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  // Activation. SetActive runs the hooks of every component whose state changes, at once.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Placement. Plain data: changes take effect at the next query or frame.
  Transform transform;
  bool isRect() const { return isRect_; }
  RectLayout& rect() { return rect_; }
  const RectLayout& rect() const { return rect_; }
  // Turns a plain object into a rect object with the given layout (or updates it).
  void SetRect(const RectLayout& layout);

  // The rectangle in the object's own space (origin at the pivot); empty for plain objects.
  Rect LocalRect() const;
  // The matrix from this object's space to its parent's space.
  Affine2 LocalMatrix() const;
  // From this object's space to its root's parent space: world units for world objects,
  // canvas units (origin at the canvas's lower left) for objects under an overlay canvas.
  Affine2 WorldMatrix() const;
  // Sum of the z positions from the root down (depth is never scaled or rotated).
  float WorldZ() const;
  Vec3 WorldPosition() const;
  // Moves the object so that its origin lies at `world` (x, y and z).
  void SetWorldPosition(Vec3 world);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject& child(size_t index) const { return *children_.at(index); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under `newParent` (nullptr: a root of its scene) at the end of its child
  // list. With keepWorld the world placement of a plain object is preserved. Expects that
  // newParent is not this object or one of its descendants (throws std::invalid_argument).
  void SetParent(GameObject* newParent, bool keepWorld = false);
  int siblingIndex() const;
  // Moves the object to `index` among its siblings (clamped to the valid range).
  void SetSiblingIndex(int index);
  // Descendant by a path of names separated by '/', relative to this object ("a/b"). ".."
  // steps to the parent. Returns the first match or nullptr.
  GameObject* Find(std::string_view path) const;
  // Names from the root down, separated by '/'.
  std::string Path() const;

  // Creates a child (plain, or a rect object with a default layout). The child is active;
  // its hooks run only once it has components and the scene is activated.
  GameObject& CreateChild(std::string name, bool rect = false);

  // Components. AddComponent runs Awake/OnEnable at once when the object is live.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& result = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return result;
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed_) return typed;
    return nullptr;
  }
  // Depth first, this object included; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed_) out.push_back(typed);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  // This object or its nearest ancestor that has a T.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
  }

  // Calls `operation` on every component of this object whose type registers it, in
  // component order; "SetActive" (bool) is also understood by the object itself. Returns
  // whether anything received it.
  bool SendMessage(std::string_view operation, const nlohmann::json& argument = nullptr);
  // Whether SendMessage(operation) would reach something here, its argument aside ("SetActive"
  // reaches the object only with a bool).
  bool Answers(std::string_view operation) const;

  // True once Destroy was called; the object goes away at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  // The scene-file definition this object was built from (nullptr for objects made in code).
  const std::shared_ptr<const nlohmann::json>& definition() const { return definition_; }

 private:
  friend class Scene;
  friend class SceneBuilder;
  friend struct Lifecycle;

  GameObject(Scene& scene, std::string name, bool rect);

  Vec2 ParentRectSize() const;
  Rect ParentLocalRect() const;

  std::string name_;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectLayout rect_;
  bool isRect_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // kept current by Lifecycle
  bool destroyPending_ = false;
  std::shared_ptr<const nlohmann::json> definition_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace Kelo::Platform
