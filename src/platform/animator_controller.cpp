/*
 * Turns controller JSON into an immutable state machine in which names have become indexes, so
 * that running it needs no lookups by name for states or conditions. The order of parsing matters:
 * parameters and shared clips come before the layers, and a layer's states before its default and
 * transitions, because each step resolves names against what was read earlier. The place string
 * grows with the nesting, as in "ctl.layers[0].transitions[0].to", so an error points at the
 * faulty entry.
 */
#include "platform/animator_controller.h"

#include <map>

#include "platform/settings.h"

namespace Kelo::Platform {

// Linear search; the parser rejects duplicate state names, so the match is unique within a parsed
// layer.
int AnimatorLayer::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> ParseAnimatorController(const nlohmann::json& json,
                                                                  const std::string& place) {
  if (!json.is_object()) throw SceneError(place + ": a controller is an object");
  auto controller = std::make_shared<AnimatorController>();

  if (auto params = json.find("parameters"); params != json.end()) {
    if (!params->is_object())
      throw SceneError(place + ".parameters: expected {\"Name\": \"trigger\"|\"bool\"}");
    // The JSON object iterates its keys in sorted order, so the indexes follow the names and not
    // the order in the text: "Active" gets 0 and "Take" gets 1.
    for (const auto& [name, type] : params->items()) {
      if (type == "trigger")
        controller->parameters.push_back({name, ParameterType::Trigger});
      else if (type == "bool")
        controller->parameters.push_back({name, ParameterType::Bool});
      else
        throw SceneError(place + ".parameters." + name + ": expected \"trigger\" or \"bool\"");
    }
  }

  // Each shared clip is parsed once and then referenced by the states that name it. Clips no state
  // uses are parsed too, so a mistake in them is still reported.
  std::map<std::string, std::shared_ptr<const AnimationClip>> shared;
  if (auto clips = json.find("clips"); clips != json.end()) {
    if (!clips->is_object()) throw SceneError(place + ".clips: expected {\"name\": CLIP}");
    for (const auto& [name, clip] : clips->items())
      shared[name] =
          std::make_shared<const AnimationClip>(ParseClip(clip, place + ".clips." + name));
  }
  // Stands in for a missing or null clip, so the animator can dereference a state's clip without a
  // check.
  const auto empty = std::make_shared<const AnimationClip>();

  const auto layers = json.find("layers");
  if (layers == json.end() || !layers->is_array() || layers->empty())
    throw SceneError(place + ".layers: at least one layer");
  for (size_t li = 0; li < layers->size(); ++li) {
    const auto& l = (*layers)[li];
    const std::string lplace = place + ".layers[" + std::to_string(li) + "]";
    if (!l.is_object()) throw SceneError(lplace + ": expected an object");
    AnimatorLayer layer;
    layer.name = l.value("name", "Layer " + std::to_string(li));
    const auto states = l.find("states");
    if (states == l.end() || !states->is_array() || states->empty())
      throw SceneError(lplace + ".states: at least one state");
    for (size_t si = 0; si < states->size(); ++si) {
      const auto& s = (*states)[si];
      const std::string splace = lplace + ".states[" + std::to_string(si) + "]";
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        throw SceneError(splace + ": expected {\"name\": \"...\"}");
      AnimatorState state{s["name"].get<std::string>(), empty, s.value("speed", 1.0f)};
      // The layer holds only the states read so far, so this finds an earlier state of the same
      // name. Without the check the second one could never be reached by name.
      if (layer.FindState(state.name) >= 0)
        throw SceneError(splace + ": state \"" + state.name + "\" twice");
      if (auto clip = s.find("clip"); clip != s.end() && !clip->is_null()) {
        if (clip->is_string()) {
          auto it = shared.find(clip->get<std::string>());
          if (it == shared.end())
            throw SceneError(splace + ".clip: no clip \"" + clip->get<std::string>() + "\"");
          state.clip = it->second;
        } else {
          state.clip = std::make_shared<const AnimationClip>(ParseClip(*clip, splace + ".clip"));
        }
      }
      layer.states.push_back(std::move(state));
    }
    // The first state is the default unless another is named; front() relies on the check above
    // that the list is not empty.
    const std::string def = l.value("default", layer.states.front().name);
    layer.defaultState = layer.FindState(def);
    if (layer.defaultState < 0) throw SceneError(lplace + ".default: no state \"" + def + "\"");

    // Transitions keep their listed order within the two groups formed at the end. With Idle to
    // Lit, Lit to Idle and then any to Taken, the last moves to the front and the other two follow
    // unchanged.
    if (auto transitions = l.find("transitions"); transitions != l.end()) {
      if (!transitions->is_array()) throw SceneError(lplace + ".transitions: expected a list");
      for (size_t ti = 0; ti < transitions->size(); ++ti) {
        const auto& t = (*transitions)[ti];
        const std::string tplace = lplace + ".transitions[" + std::to_string(ti) + "]";
        if (!t.is_object()) throw SceneError(tplace + ": expected an object");
        AnimatorTransition transition;
        const std::string from = t.value("from", "*");
        // -1 stands both for any state and for a failed lookup, so the check below must also look
        // at the text.
        transition.from = from == "*" ? -1 : layer.FindState(from);
        if (from != "*" && transition.from < 0)
          throw SceneError(tplace + ".from: no state \"" + from + "\"");
        const std::string to = t.value("to", "");
        transition.to = layer.FindState(to);
        if (transition.to < 0) throw SceneError(tplace + ".to: no state \"" + to + "\"");
        if (auto when = t.find("when"); when != t.end()) {
          if (!when->is_array())
            throw SceneError(tplace + ".when: expected a list of parameter names");
          for (const auto& c : *when) {
            if (!c.is_string()) throw SceneError(tplace + ".when: expected parameter names");
            std::string name = c.get<std::string>();
            // "!Active" becomes the name "Active" with expected false; the mark has to go before
            // the lookup.
            const bool expected = !name.starts_with('!');
            if (!expected) name.erase(0, 1);
            const int index = controller->FindParameter(name);
            if (index < 0) throw SceneError(tplace + ".when: no parameter \"" + name + "\"");
            // Taking a transition clears the triggers in its conditions, so a trigger condition
            // has to be one that waits for it to be set.
            if (!expected && controller->parameters[index].type == ParameterType::Trigger)
              throw SceneError(tplace + ".when: a trigger cannot be negated");
            transition.conditions.push_back({index, expected});
          }
        }
        // A null exitTime is the same as none.
        if (auto exit = t.find("exitTime"); exit != t.end() && !exit->is_null()) {
          if (!exit->is_number()) throw SceneError(tplace + ".exitTime: expected a number");
          transition.exitTime = exit->get<float>();
        }
        // With neither, Holds would be true at once and the state would be left on its first
        // update.
        if (transition.conditions.empty() && !transition.exitTime)
          throw SceneError(tplace + ": needs conditions or an exitTime");
        layer.transitions.push_back(std::move(transition));
      }
      // Any-state transitions are tried first.
      std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                            [](const AnimatorTransition& t) { return t.from < 0; });
    }
    controller->layers.push_back(std::move(layer));
  }
  return controller;
}

}  // namespace Kelo::Platform
