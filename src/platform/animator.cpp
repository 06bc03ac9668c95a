/*
 * Plays the states of a shared, read-only controller and keeps what changes per animator, the
 * current state, time and parameter values, in layers_ and values_. Restart sizes both from
 * controller_, so the indexes stored in the controller stay valid for them. Enter only records a
 * state and a time; Apply then finds the clip's targets and writes its tracks. LateUpdate joins
 * these steps each frame, and because SendEvents runs receivers that may change anything, it
 * checks after each call that it may go on.
 */
#include "platform/animator.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/renderer.h"
#include "platform/scene_builder.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void Animator::Load(Settings& s) {
  speed = s.Float("speed", speed);
  keepStateOnDisable = s.Bool("keepStateOnDisable", keepStateOnDisable);
  const nlohmann::json* c = s.Find("controller");
  // No controller is a valid setting: without one there are no layers, and LateUpdate returns at
  // once.
  if (!c || c->is_null()) return;
  if (c->is_string()) {
    const std::string path = c->get<std::string>();
    if (!IsContainedPath(path)) s.Fail("controller", "a path inside the scenes folder");
    const auto document =
        ReadJsonFile((s.owner().engine().scenes().scenesFolder() / path).string());
    // The path doubles as the place, so parse errors name the file.
    SetController(ParseAnimatorController(*document, path));
  } else {
    SetController(ParseAnimatorController(*c, s.Place("controller")));
  }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Restart();
  // An inactive animator must not write to its objects; OnEnable applies the layers when its turn
  // comes.
  if (isActiveAndEnabled())
    for (int i = 0; i < layerCount(); ++i) Apply(i);
}

void Animator::Restart() {
  layers_.clear();
  values_.clear();
  if (!controller_) return;
  values_.assign(controller_->parameters.size(), false);
  layers_.resize(controller_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i)
    Enter(static_cast<int>(i), controller_->layers[i].defaultState, 0);
}

void Animator::OnEnable() {
  // The first enable keeps what was set up before it, such as a parameter or a Play call. Only a
  // disable in between makes the animator start over.
  if (wasDisabled_ && !keepStateOnDisable) Restart();
  wasDisabled_ = false;
  for (int i = 0; i < layerCount(); ++i) Apply(i);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
}

// Clearing resolved makes the next Apply look up the targets again, since the old ones belong to
// the tracks of the previous clip.
void Animator::Enter(int layerIndex, int state, double time) {
  LayerRuntime& layer = layers_[layerIndex];
  layer.state = state;
  layer.time = time;
  layer.resolved = false;
}

void Animator::Apply(int layerIndex) {
  LayerRuntime& layer = layers_[layerIndex];
  const AnimationClip& clip = *controller_->layers[layerIndex].states[layer.state].clip;
  if (!layer.resolved) {
    // Resolved on first use: when a scene is built the animated children may not exist yet.
    layer.targets.clear();
    for (const AnimationTrack& track : clip.tracks) {
      GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
      if (!target)
        spdlog::warn("Animation track \"{}\" of {} has no object", track.path, gameObject().Path());
      // A missing object still takes a slot, so targets[i] belongs to tracks[i]. It stays null
      // until the state is entered again, which also limits the warning to once per entry.
      layer.targets.emplace_back(target);
    }
    layer.resolved = true;
  }
  const float t = clip.ClipTime(layer.time);
  for (size_t i = 0; i < clip.tracks.size(); ++i)
    if (GameObject* target = layer.targets[i].get()) ApplyTrack(clip.tracks[i], t, *target);
}

// Sends the events after `from` up to and including `to`; leaving out `from` keeps an event on a
// frame boundary from being sent twice. With a looping clip of 0.1 s and an event at 0.05, going
// from 0.09 to 0.17 covers loops 0 and 1: 0.05 is already past, 0.15 is sent. Time running
// backwards sends nothing.
void Animator::SendEvents(int layerIndex, double from, double to, bool includeFrom) {
  const LayerRuntime& layer = layers_[layerIndex];
  // Copying the shared pointer keeps the clip alive while its events are walked, even if a
  // receiver replaces the controller.
  const auto clip = controller_->layers[layerIndex].states[layer.state].clip;
  if (clip->events.empty() || to < from) return;
  const double length = clip->length;
  // Event times on the unwrapped timeline of the state: once for a plain clip, once per loop
  // for a looping one.
  const long firstLoop =
      clip->loop && length > 0 ? static_cast<long>(std::floor(from / length)) : 0;
  const long lastLoop = clip->loop && length > 0 ? static_cast<long>(std::floor(to / length)) : 0;
  const Ref<Animator> self(this);
  for (long loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const AnimationEvent& e : clip->events) {
      const double at = loop * length + e.time;
      const bool inside = (includeFrom ? at >= from : at > from) && at <= to;
      if (!inside) continue;
      if (!gameObject().SendMessage(e.operation, e.argument))
        spdlog::warn("Animation event {} has no receiver on {}", e.operation, gameObject().Path());
      if (!self || !isActiveAndEnabled()) return;
    }
  }
}

bool Animator::Holds(const AnimatorTransition& t, int layerIndex) const {
  const LayerRuntime& layer = layers_[layerIndex];
  for (const TransitionCondition& c : t.conditions)
    if (values_[c.parameter] != c.expected) return false;
  if (t.exitTime) {
    const auto& clip = *controller_->layers[layerIndex].states[layer.state].clip;
    // Loops add up here, so an exitTime of 2.5 means two and a half rounds. A clip without length
    // counts as finished.
    const double normalized = clip.length > 0 ? layer.time / clip.length : 1.0;
    // Game time accumulates in double steps while clip lengths are floats: allow for rounding.
    if (normalized + 1e-5 < *t.exitTime) return false;
  }
  return true;
}

void Animator::LateUpdate() {
  if (!controller_) return;
  const double dt = engine().clock().deltaTime() * speed;
  const Ref<Animator> self(this);
  const auto controller = controller_;  // events may replace it; finish this frame with the old one
  for (int i = 0; i < layerCount(); ++i) {
    const AnimatorLayer& def = controller->layers[i];
    const double before = layers_[i].time;
    layers_[i].time += dt * def.states[layers_[i].state].speed;
    // A receiver may call Play, so the code below reads layers_[i] afresh, and the transitions are
    // tested against the state it left.
    SendEvents(i, before, layers_[i].time, false);
    // An event may have disabled or destroyed the animator, or changed its controller.
    if (!self || !isActiveAndEnabled() || controller_ != controller) return;
    for (const AnimatorTransition& t : def.transitions) {
      if (t.from >= 0 && t.from != layers_[i].state) continue;
      if (t.from < 0 && t.to == layers_[i].state) continue;
      if (!Holds(t, i)) continue;
      // Triggers are cleared before the new state's events go out, so one set by such an event
      // survives. Values are shared by the layers: a trigger used here is gone for the layers
      // after this one.
      for (const TransitionCondition& c : t.conditions)
        if (controller->parameters[c.parameter].type == ParameterType::Trigger)
          values_[c.parameter] = false;
      Enter(i, t.to, 0);
      SendEvents(i, 0, 0, true);
      if (!self || !isActiveAndEnabled() || controller_ != controller) return;
      // One transition per layer and frame; time beyond the old state's end is not carried into
      // the new one.
      break;
    }
    Apply(i);
  }
}

void Animator::SetTrigger(std::string_view name) {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index < 0) {
    spdlog::warn("Animator on {} has no parameter {}", gameObject().Path(), name);
    return;
  }
  values_[index] = true;
}

// Clears triggers only; a bool keeps its value.
void Animator::ResetTrigger(std::string_view name) {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index >= 0 && controller_->parameters[index].type == ParameterType::Trigger)
    values_[index] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index < 0) {
    spdlog::warn("Animator on {} has no parameter {}", gameObject().Path(), name);
    return;
  }
  values_[index] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  return index >= 0 && values_[index];
}

AnimatorStateInfo Animator::GetCurrentState(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRuntime& l = layers_[layer];
  const AnimatorState& s = controller_->layers[layer].states[l.state];
  // Not wrapped for loops, so Play can restore it. A clip without length reports 0 here, although
  // Holds treats it as finished.
  return {s.name, s.clip->length > 0 ? static_cast<float>(l.time / s.clip->length) : 0.0f};
}

bool Animator::IsInState(std::string_view state, int layer) const {
  return layer >= 0 && layer < layerCount() && GetCurrentState(layer).state == state;
}

// Parameters stay as they are, so a transition whose conditions hold may leave the state in the
// next LateUpdate. When restoring a saved state, call this after enabling: OnEnable would
// otherwise start over, unless keepStateOnDisable is set.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const int index =
      layer >= 0 && layer < layerCount() ? controller_->layers[layer].FindState(state) : -1;
  if (index < 0) {
    spdlog::warn("Animator on {} has no state {} in layer {}", gameObject().Path(), state, layer);
    return;
  }
  const double length = controller_->layers[layer].states[index].clip->length;
  Enter(layer, index, normalizedTime * length);
  Apply(layer);
}

}  // namespace Kelo::Platform
