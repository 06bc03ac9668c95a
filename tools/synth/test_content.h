// Test helper: where the shipped sound descriptions are, and reading all of them.
//
// CTest passes the source folder in KELO_SOURCE_DIR; a test binary run by hand falls back to
// the folder it was configured from.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Kelo::Synth::TestContent {

inline std::filesystem::path AudioContentDir() {
  if (const char* root = std::getenv("KELO_SOURCE_DIR"); root && *root) {
    return std::filesystem::path(root) / "content" / "audio";
  }
  return KELO_AUDIO_SOURCE_DIR;
}

// Every sound description, sorted by file name.
inline std::vector<std::filesystem::path> SoundDescriptionFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(AudioContentDir() / "sounds")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace Kelo::Synth::TestContent
