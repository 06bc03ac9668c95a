// The scratch folder of a watching game: a fresh private folder under the system's temporary
// folder for the save files, the preferences and the configuration asset built from the watched
// documents, so that playing with content in the making never touches the player's own saves.
// Removed with the object. Thread: any.
#pragma once

#include <filesystem>

namespace KeloApp {

class ScratchFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace KeloApp
