// Animator controllers: the state machines animators run, read from JSON.
//
//   {"parameters": {"Active": "bool", "Take": "trigger"},
//    "clips": {"idle": CLIP, ...},                     shared clips (animation_clip.h)
//    "layers": [{
//      "name": "Base", "default": "Idle",
//      "states": [{"name": "Idle", "clip": "idle" or CLIP, "speed": 1}, ...],
//      "transitions": [{"from": "Idle" or "*", "to": "Lit", "when": ["Active", "!Lock"],
//                       "exitTime": 1.0}, ...]}]}
// A transition fires when every condition holds — a trigger is set, a bool is true ("Name") or
// false ("!Name") — and, with an exitTime, once the state's normalised time has reached it
// (1.0: at the clip's end). "from": "*" is any state (never the state itself). Transitions are
// tried in order, any-state ones first.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation_clip.h"

namespace Kelo::Platform {

enum class ParameterType { Trigger, Bool };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Trigger;
};

struct TransitionCondition {
  int parameter = 0;  // index into parameters
  bool expected = true;
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<TransitionCondition> conditions;
  std::optional<float> exitTime;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // never null (an empty clip when none is given)
  float speed = 1;
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  int FindState(std::string_view name) const;  // -1 when absent
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view name) const;  // -1 when absent
};

// Throws SceneError naming `place` for a malformed controller.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const nlohmann::json& json,
                                                                  const std::string& place);

}  // namespace Kelo::Platform
