// Sound: one entry of a scene's sound list, and the clip lists keyed by code.
//
// Scene form: {"name": "music_player", "clip": "neutral", "audioMixerGroup": "MusicVolume",
// "loop": true}; clips are named as in clip_library.h, "clip" may be left out (a player that
// is given its clips later). Clip lists: [{"code": "vb2", "clip": "vb2"}, ...].
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_mixer.h"

namespace Kelo::Platform {
class Settings;
}

namespace ZeltAudio {

class AudioSource;

struct Sound {
  std::string name;
  std::string clipName;                             // as the scene names it
  std::shared_ptr<Kelo::Platform::AudioClip> clip;  // null when absent or not found
  std::string audioMixerGroup;                      // the mixer channel it plays into
  bool loop = false;
  AudioSource* source = nullptr;  // made when the component awakes; owned by the component
};

// A clip by code: the law music ("vb2", ..., "city") and the death themes ("reboot",
// "gameover").
struct CodedClip {
  std::string code;
  std::string clipName;
  std::shared_ptr<Kelo::Platform::AudioClip> clip;  // null when not found
};
using LawMusicClip = CodedClip;
using DeathMusicClip = CodedClip;

// Scene settings readers. Each reads the entry stored under `key`; a malformed entry (not an
// object, a member of the wrong type, a missing name or code) is a SceneError naming its
// place. The clips are not loaded here: the mixer is only known when the component awakes.
//
// A list of sounds; absent or null: none. Every sound needs a "name".
std::vector<Sound> ReadSounds(Kelo::Platform::Settings& settings, std::string_view key);
// One player: {"clip", "audioMixerGroup", "loop"}; absent or null: nullopt. The group
// defaults to `defaultGroup`.
std::optional<Sound> ReadPlayer(Kelo::Platform::Settings& settings, std::string_view key,
                                std::string_view defaultGroup);
// A list of {"code", "clip"}; absent or null: none. Every entry needs a "code".
std::vector<CodedClip> ReadCodedClips(Kelo::Platform::Settings& settings, std::string_view key);

}  // namespace ZeltAudio
