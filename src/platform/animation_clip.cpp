#include "platform/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/canvas.h"
#include "platform/drawable.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/mesh_renderer.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"

namespace Kelo::Platform {

namespace {

const std::map<std::string, AnimatedProperty>& PropertyNames() {
  static const std::map<std::string, AnimatedProperty> names = {
      {"position", AnimatedProperty::Position},
      {"position.x", AnimatedProperty::PositionX},
      {"position.y", AnimatedProperty::PositionY},
      {"position.z", AnimatedProperty::PositionZ},
      {"scale", AnimatedProperty::Scale},
      {"scale.x", AnimatedProperty::ScaleX},
      {"scale.y", AnimatedProperty::ScaleY},
      {"rotation", AnimatedProperty::Rotation},
      {"size", AnimatedProperty::Size},
      {"size.x", AnimatedProperty::SizeX},
      {"size.y", AnimatedProperty::SizeY},
      {"color", AnimatedProperty::Color},
      {"alpha", AnimatedProperty::Alpha},
      {"groupAlpha", AnimatedProperty::GroupAlpha},
      {"sprite", AnimatedProperty::Sprite},
      {"active", AnimatedProperty::Active}};
  return names;
}

Keyframe ParseKey(const nlohmann::json& entry, AnimatedProperty property,
                  const std::string& place) {
  if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number())
    throw SceneError(place + ": a key is [time, value]");
  Keyframe key;
  key.time = entry[0].get<float>();
  const auto& v = entry[1];
  switch (property) {
    case AnimatedProperty::Sprite:
      if (!v.is_string()) throw SceneError(place + ": a sprite key holds a path");
      key.text = v.get<std::string>();
      return key;
    case AnimatedProperty::Active:
      if (!v.is_boolean()) throw SceneError(place + ": an active key holds true or false");
      key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
      return key;
    case AnimatedProperty::Color: {
      const Color c = ParseColor(v, place);
      key.value = {c.r, c.g, c.b, c.a};
      key.components = v.is_array() ? static_cast<int>(v.size()) : 4;
      return key;
    }
    default:
      break;
  }
  if (v.is_number()) {
    key.value[0] = v.get<float>();
    return key;
  }
  if (!v.is_array() || v.empty() || v.size() > 4)
    throw SceneError(place + ": expected a number or [x, y(, z)]");
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) throw SceneError(place + ": expected numbers");
    key.value[i] = v[i].get<float>();
  }
  key.components = static_cast<int>(v.size());
  return key;
}

Drawable* FirstDrawable(GameObject& o) {
  return o.GetComponent<Drawable>();
}

}  // namespace

float AnimationClip::ClipTime(double elapsed) const {
  if (length <= 0) return 0;
  if (loop)
    return static_cast<float>(std::fmod(std::max(0.0, elapsed), static_cast<double>(length)));
  return static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(length)));
}

AnimationClip ParseClip(const nlohmann::json& json, const std::string& place) {
  if (!json.is_object()) throw SceneError(place + ": a clip is an object");
  AnimationClip clip;
  clip.loop = json.value("loop", false);
  float last = 0;
  if (auto tracks = json.find("tracks"); tracks != json.end()) {
    if (!tracks->is_array()) throw SceneError(place + ".tracks: expected a list");
    for (size_t i = 0; i < tracks->size(); ++i) {
      const auto& t = (*tracks)[i];
      const std::string tplace = place + ".tracks[" + std::to_string(i) + "]";
      if (!t.is_object()) throw SceneError(tplace + ": expected an object");
      AnimationTrack track;
      track.path = t.value("path", "");
      const std::string name = t.value("property", "");
      auto it = PropertyNames().find(name);
      if (it == PropertyNames().end())
        throw SceneError(tplace + ": unknown property \"" + name + "\"");
      track.property = it->second;
      track.step = t.value("step", false) || track.property == AnimatedProperty::Sprite ||
                   track.property == AnimatedProperty::Active;
      const auto keys = t.find("keys");
      if (keys == t.end() || !keys->is_array() || keys->empty())
        throw SceneError(tplace + ".keys: at least one key");
      for (const auto& k : *keys)
        track.keys.push_back(ParseKey(k, track.property, tplace + ".keys"));
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
      last = std::max(last, track.keys.back().time);
      clip.tracks.push_back(std::move(track));
    }
  }
  if (auto events = json.find("events"); events != json.end()) {
    if (!events->is_array()) throw SceneError(place + ".events: expected a list");
    for (const auto& e : *events) {
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
          !e.contains("operation") || !e["operation"].is_string())
        throw SceneError(place + ".events: each is {\"time\": t, \"operation\": \"...\"}");
      clip.events.push_back({e["time"].get<float>(), e["operation"].get<std::string>(),
                             e.value("argument", nlohmann::json())});
      last = std::max(last, clip.events.back().time);
    }
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  if (auto length = json.find("length"); length != json.end()) {
    if (!length->is_number() || length->get<float>() < 0)
      throw SceneError(place + ".length: a number >= 0");
    clip.length = length->get<float>();
  } else {
    clip.length = last;
  }
  return clip;
}

void ApplyTrack(const AnimationTrack& track, float time, GameObject& target) {
  const auto& keys = track.keys;
  auto upper = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& after = upper == keys.end() ? keys.back() : *upper;
  const Keyframe& before = upper == keys.begin() ? keys.front() : *(upper - 1);
  std::array<float, 4> v = before.value;
  if (!track.step && &before != &after && after.time > before.time) {
    const float t = (time - before.time) / (after.time - before.time);
    for (size_t i = 0; i < 4; ++i) v[i] = before.value[i] + (after.value[i] - before.value[i]) * t;
  }
  const int n = before.components;
  Transform& tr = target.transform;
  switch (track.property) {
    case AnimatedProperty::Position:
      tr.position.x = v[0];
      tr.position.y = n >= 2 ? v[1] : tr.position.y;
      if (n >= 3) tr.position.z = v[2];
      return;
    case AnimatedProperty::PositionX:
      tr.position.x = v[0];
      return;
    case AnimatedProperty::PositionY:
      tr.position.y = v[0];
      return;
    case AnimatedProperty::PositionZ:
      tr.position.z = v[0];
      return;
    case AnimatedProperty::Scale:
      tr.scale.x = v[0];
      tr.scale.y = n >= 2 ? v[1] : v[0];
      if (n >= 3) tr.scale.z = v[2];
      return;
    case AnimatedProperty::ScaleX:
      tr.scale.x = v[0];
      return;
    case AnimatedProperty::ScaleY:
      tr.scale.y = v[0];
      return;
    case AnimatedProperty::Rotation:
      tr.rotation.z = v[0];
      return;
    case AnimatedProperty::Size:
    case AnimatedProperty::SizeX:
    case AnimatedProperty::SizeY: {
      if (!target.isRect()) return;
      RectLayout r = target.rect();
      if (track.property != AnimatedProperty::SizeY) r.size.x = v[0];
      if (track.property == AnimatedProperty::Size && n >= 2) r.size.y = v[1];
      if (track.property == AnimatedProperty::SizeY) r.size.y = v[0];
      target.SetRect(r);
      return;
    }
    case AnimatedProperty::Color:
      if (Drawable* d = FirstDrawable(target))
        d->color = {v[0], v[1], v[2], n >= 4 ? v[3] : d->color.a};
      return;
    case AnimatedProperty::Alpha:
      if (Drawable* d = FirstDrawable(target)) d->color.a = v[0];
      return;
    case AnimatedProperty::GroupAlpha:
      if (auto* g = target.GetComponent<CanvasGroup>()) g->alpha = v[0];
      return;
    case AnimatedProperty::Sprite:
      if (auto* image = target.GetComponent<Image>())
        image->SetSprite(before.text);
      else if (auto* sprite = target.GetComponent<SpriteRenderer>())
        sprite->SetSprite(before.text);
      else if (auto* mesh = target.GetComponent<MeshRenderer>())
        mesh->SetSprite(before.text);
      return;
    case AnimatedProperty::Active:
      target.SetActive(v[0] > 0.5f);
      return;
  }
}

}  // namespace Kelo::Platform
