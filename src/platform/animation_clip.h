// Animation clips: key-framed properties of an object and its descendants, and events at
// given times.
//
// Clip JSON:
//   {"length": 0.5, "loop": false,
//    "tracks": [{"path": "Icon", "property": "position", "keys": [[0, [0, 0]], [0.5, [0, 40]]],
//                "step": false}, ...],
//    "events": [{"time": 0.25, "operation": "ShowRandomNumber", "argument": null}, ...]}
// "path" is relative to the animated object ("" for the object itself). Properties:
//   position, position.x, position.y, position.z   (the anchored position of rect objects)
//   scale (a number scales x and y), scale.x, scale.y, rotation (degrees about z)
//   size, size.x, size.y                            (rect objects)
//   color ("#RRGGBB(AA)" or [r, g, b(, a)]), alpha  (the object's first drawable)
//   groupAlpha                                      (the object's fading group)
//   sprite (a sprite path), active (true/false)     (always stepped)
// Values between keys are interpolated linearly unless "step" is set; before the first key and
// after the last the nearest key holds. "length" defaults to the last key or event time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kelo::Platform {

class GameObject;

enum class AnimatedProperty {
  Position,
  PositionX,
  PositionY,
  PositionZ,
  Scale,
  ScaleX,
  ScaleY,
  Rotation,
  Size,
  SizeX,
  SizeY,
  Color,
  Alpha,
  GroupAlpha,
  Sprite,
  Active
};

struct Keyframe {
  float time = 0;
  std::array<float, 4> value{};  // numbers; booleans as 0 or 1
  int components = 1;            // how many entries of value are given
  std::string text;              // sprite paths
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  bool step = false;
  std::vector<Keyframe> keys;  // sorted by time
};

struct AnimationEvent {
  float time = 0;
  std::string operation;
  nlohmann::json argument;
};

struct AnimationClip {
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  // Clip time for `elapsed` seconds since the clip started: wrapped for loops, held at the
  // end otherwise.
  float ClipTime(double elapsed) const;
};

// Throws SceneError naming `place` for a malformed clip.
AnimationClip ParseClip(const nlohmann::json& clip, const std::string& place);

// Writes the track's value at clip time `time` into `target`.
void ApplyTrack(const AnimationTrack& track, float time, GameObject& target);

}  // namespace Kelo::Platform
