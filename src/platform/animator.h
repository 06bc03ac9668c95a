// Animator: runs an animator controller on its object.
//
// After the frame's updates (LateUpdate), each layer in order: its state's time advances by the
// frame time × the animator's speed × the state's speed, and the clip's events passed on the way
// are sent to the animator's object (GameObject::SendMessage with the event's operation and
// argument; an event nobody receives logs a warning); then at most one transition is taken: the
// new state starts at time 0 (its events at time 0 are sent), and the triggers its conditions
// used are consumed; finally the current clip is applied. Layers never blend: the last applied
// layer wins on a shared property.
//
// A triggered parameter stays set until a transition consumes it or ResetTrigger. When the
// animator is enabled again after being disabled (its object deactivated, say), it starts over
// from the default states with parameters cleared, unless keepStateOnDisable is set; a layer's
// state can be saved before and restored after with GetCurrentState and Play.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator_controller.h"
#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {

struct AnimatorStateInfo {
  std::string state;
  float normalizedTime = 0;  // time in the state / clip length; grows past 1 (loops count)
};

class Animator : public Component {
 public:
  float speed = 1;
  bool keepStateOnDisable = false;

  // Replaces the controller and starts it over from its default states.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters. Unknown names log a warning and are ignored (false for GetBool).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  // The layer's current state; an empty state name for a layer index out of range.
  AnimatorStateInfo GetCurrentState(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const;
  // Jumps to `state` at `normalizedTime` without blending and without sending the events
  // skipped; the clip is applied at once. An unknown state or layer logs a warning.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

 protected:
  // "controller": a path relative to the scenes folder, or the controller inline; "speed",
  // "keepStateOnDisable".
  void Load(Settings& settings) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct LayerRuntime {
    int state = 0;
    double time = 0;                       // seconds in the state
    std::vector<Ref<GameObject>> targets;  // per track of the current clip
    bool resolved = false;
  };
  void Restart();
  void Enter(int layerIndex, int state, double time);
  void Apply(int layerIndex);
  void SendEvents(int layerIndex, double from, double to, bool includeFrom);
  bool Holds(const AnimatorTransition& t, int layerIndex) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerRuntime> layers_;
  std::vector<bool> values_;  // per parameter: trigger set or bool value
  bool wasDisabled_ = false;
};

}  // namespace Kelo::Platform
