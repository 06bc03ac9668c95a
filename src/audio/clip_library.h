// The game's clips by name: "tap" is the file "tap.wav" of the audio folder, which the build
// fills with the synthesised clips.
//
// Audio folder: KELO_AUDIO_DIR when set and not empty (tests, installs), else the build's
// folder compiled in. Names are keys, never paths: a name is one or more letters, digits, '_'
// or '-', so no scene setting reaches a file outside the folder.
//
// A clip that cannot be had never stops the game: an empty name means "no clip" and is silent;
// a name that is not a clip name, or has no file, is logged as a warning and gives no clip;
// a file that does not decode is logged by the mixer. Thread: main only.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/audio_mixer.h"

namespace ZeltAudio {

// The folder clips are read from now (reads the environment on each call).
std::filesystem::path AudioClipFolder();

// Whether `name` is a clip name (see above).
bool IsClipName(std::string_view name);

class ClipLibrary {
 public:
  // `mixer` is borrowed and may be null (audio off: every look-up gives no clip, silently).
  explicit ClipLibrary(Kelo::Platform::Mixer* mixer,
                       std::filesystem::path folder = AudioClipFolder());

  const std::filesystem::path& folder() const { return folder_; }

  // The clip of that name, loaded once per mixer; null when there is none (see above).
  std::shared_ptr<Kelo::Platform::AudioClip> Find(std::string_view name) const;

 private:
  Kelo::Platform::Mixer* mixer_;
  std::filesystem::path folder_;
};

}  // namespace ZeltAudio
