/*
 * Turns a clip name into a file of one folder and has the mixer load it. Find checks in order that
 * there is something to play on, that the name is well formed and that the file exists, and gives
 * null at the first check that fails.
 */
#include "audio/clip_library.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "runtime/log.h"

#ifndef KELO_AUDIO_DIR_DEFAULT
#error "KELO_AUDIO_DIR_DEFAULT must name the build's folder of synthesised clips"
#endif

namespace ZeltAudio {

std::filesystem::path AudioClipFolder() {
  const char* value = std::getenv("KELO_AUDIO_DIR");
  if (value && *value) return value;
  return KELO_AUDIO_DIR_DEFAULT;
}

bool IsClipName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

ClipLibrary::ClipLibrary(Kelo::Platform::Mixer* mixer, std::filesystem::path folder)
    : mixer_(mixer), folder_(std::move(folder)) {}

std::shared_ptr<Kelo::Platform::AudioClip> ClipLibrary::Find(std::string_view name) const {
  // Comes before the name check, so with audio off even a malformed name logs nothing.
  if (name.empty() || !mixer_ || !mixer_->deviceOpen()) return nullptr;
  if (!IsClipName(name)) {
    ZeltUtility::LogWarning("Audio clip name \"" + std::string(name) + "\" is not a clip name");
    return nullptr;
  }
  const std::filesystem::path file = folder_ / (std::string(name) + ".wav");
  // With an error code the check reports a file system failure as "not a regular file" instead of
  // throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    ZeltUtility::LogWarning("Audio clip \"" + std::string(name) + "\" not found in " +
                            folder_.string());
    return nullptr;
  }
  return mixer_->LoadClip(file);
}

}  // namespace ZeltAudio
