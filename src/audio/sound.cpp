/*
 * Reads sounds, single players and coded clips from a component's scene settings. The three public
 * readers share the same entry helpers, which carry a place string along so that an error names
 * the exact entry and member. An absent or null setting counts as not given, while a value of the
 * wrong type is an error. Clips are read as names here and not loaded.
 */
#include "audio/sound.h"

#include <nlohmann/json.hpp>

#include "platform/settings.h"

namespace ZeltAudio {
namespace {

using Kelo::Platform::SceneError;
using Kelo::Platform::Settings;

// Gives an empty string for an absent or null optional member. A required member must be present,
// but an empty string passes.
std::string Text(const nlohmann::json& entry, const char* member, const std::string& place,
                 bool required) {
  const auto found = entry.find(member);
  if (found == entry.end() || found->is_null()) {
    if (required) throw SceneError(place + ": \"" + member + "\" is required");
    return {};
  }
  if (!found->is_string()) throw SceneError(place + "." + member + ": expected a string");
  return found->get<std::string>();
}

bool Flag(const nlohmann::json& entry, const char* member, const std::string& place) {
  const auto found = entry.find(member);
  if (found == entry.end() || found->is_null()) return false;
  if (!found->is_boolean()) throw SceneError(place + "." + member + ": expected true or false");
  return found->get<bool>();
}

// With `named` set, the entry must have a name; players go without, since their settings key
// identifies them.
Sound ReadSoundEntry(const nlohmann::json& entry, const std::string& place, bool named,
                     std::string_view defaultGroup) {
  if (!entry.is_object()) throw SceneError(place + ": expected an object");
  Sound sound;
  sound.name = Text(entry, "name", place, named);
  sound.clipName = Text(entry, "clip", place, false);
  sound.audioMixerGroup = Text(entry, "audioMixerGroup", place, false);
  // An empty group in the scene is treated like a missing one, so it too takes the default.
  if (sound.audioMixerGroup.empty()) sound.audioMixerGroup = defaultGroup;
  sound.loop = Flag(entry, "loop", place);
  return sound;
}

// The list under `key`, or null when absent or null.
const nlohmann::json* List(Settings& settings, std::string_view key) {
  const nlohmann::json* value = settings.Find(key);
  if (!value || value->is_null()) return nullptr;
  if (!value->is_array()) settings.Fail(key, "expected a list");
  return value;
}

}  // namespace

// Keeps the order of the list. No default group is given, so a sound that names none keeps an
// empty one. The third entry's place ends in "[2]", as indices count from 0.
std::vector<Sound> ReadSounds(Settings& settings, std::string_view key) {
  std::vector<Sound> sounds;
  const nlohmann::json* list = List(settings, key);
  if (!list) return sounds;
  for (std::size_t i = 0; i < list->size(); ++i)
    sounds.push_back(
        ReadSoundEntry((*list)[i], settings.Place(key) + "[" + std::to_string(i) + "]", true, ""));
  return sounds;
}

// Nothing given means no player, whereas an empty object gives one with defaults.
std::optional<Sound> ReadPlayer(Settings& settings, std::string_view key,
                                std::string_view defaultGroup) {
  const nlohmann::json* value = settings.Find(key);
  if (!value || value->is_null()) return std::nullopt;
  return ReadSoundEntry(*value, settings.Place(key), false, defaultGroup);
}

std::vector<CodedClip> ReadCodedClips(Settings& settings, std::string_view key) {
  std::vector<CodedClip> clips;
  const nlohmann::json* list = List(settings, key);
  if (!list) return clips;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string place = settings.Place(key) + "[" + std::to_string(i) + "]";
    const nlohmann::json& entry = (*list)[i];
    if (!entry.is_object()) throw SceneError(place + ": expected an object");
    // A code is required but a clip name is not; the last member starts as null.
    clips.push_back({Text(entry, "code", place, true), Text(entry, "clip", place, false), nullptr});
  }
  return clips;
}

}  // namespace ZeltAudio
