// Components: the behaviour attached to game objects, with the usual lifecycle hooks.
//
// Hook contract (all on the main thread, in scene tree order, parents before children):
// - Load(settings): once, when the component is created from a scene file, before any hook;
//   references to other objects are bound after the whole scene has been built.
// - Awake(): once, the first time the object is active in the hierarchy of an activated scene
//   (even when the component itself is disabled).
// - OnEnable(): each time the component becomes enabled while its object is active in the
//   hierarchy (right after Awake the first time). OnDisable() mirrors it exactly: every
//   OnEnable is followed by at most one OnDisable before the next OnEnable.
// - Start(): once, before the component's first Update, at the start of the first frame in
//   which it is enabled; every Start of a frame runs before that frame's Updates.
// - Update(): every frame while enabled and active; LateUpdate() after every Update of the frame
//   (animators and scroll views use it to apply what the Updates decided).
// - OnDestroy(): once, when the object or component is destroyed (end of the frame in which
//   Destroy was called) or its scene unloads, only if Awake ran.
// Hooks may activate, deactivate, create and destroy objects; the engine re-checks every
// component's state before each call, so no hook pairs are lost or doubled. An exception that
// escapes a hook is logged with the component's type and object path and goes no further.
// Every component class, built-in or not, lives on the main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object.h"

namespace ZeltUtility {
template <typename T>
class Task;
}

namespace Kelo::Platform {

class GameObject;
class SequenceSet;
class Engine;
class Settings;
struct ComponentType;
struct OperationBinding;

class Component : public Object {
 public:
  ~Component() override;

  // The owning object. Valid for the component's whole life.
  GameObject& gameObject() const { return *owner_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  // Runs OnEnable/OnDisable at once when the effective state changes.
  void SetEnabled(bool enabled);
  // Enabled, object active in the hierarchy, scene activated, and OnEnable delivered.
  bool isActiveAndEnabled() const { return live_; }

  // The registered type name ("Button"), or empty for types unknown to the registry.
  const std::string& typeName() const;

  // Calls the operation registered under `operation` for this component's type with
  // `argument`. Returns false when the type has no such operation. Exceptions from the
  // operation propagate.
  bool Invoke(std::string_view operation, const nlohmann::json& argument = nullptr);
  // Whether Invoke finds `operation` for this component's type (what the content check asks
  // of a scene's bindings before anything is called).
  bool Answers(std::string_view operation) const;

  // The scene-bound calls this component makes (a button's "onClick", ...), for checks of the
  // content; none by default. The pointers stay valid until the component's settings are read
  // again or it is destroyed.
  virtual std::vector<const OperationBinding*> Bindings() const { return {}; }

  // Starts `sequence` as one of this component's timed sequences (see sequences.h): it runs up
  // to its first wait before this returns, is advanced by the engine's game clock, and is
  // cancelled when this component is disabled or destroyed. `name` appears in the error logged
  // when an exception escapes it. Expects the component to be active and enabled
  // (isActiveAndEnabled); otherwise the sequence is not started, a warning names it, and false
  // is returned.
  bool StartSequence(ZeltUtility::Task<void> sequence, std::string name);
  // Cancels every sequence this component started, as disabling it does.
  void StopAllSequences();
  // Sequences started and not yet ended.
  std::size_t runningSequences() const;

  // Shortcut for gameObject().GetComponent<T>().
  template <class T>
  T* GetComponent() const;

 protected:
  Component();

  virtual void Load(Settings&) {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class SceneBuilder;
  friend struct Lifecycle;

  GameObject* owner_ = nullptr;
  std::unique_ptr<SequenceSet> sequences_;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace Kelo::Platform
