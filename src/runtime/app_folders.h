// Application folders, after the XDG base-directory conventions.
//
//   data         KELO_DATA_DIR, else $XDG_DATA_HOME/kelo, else ~/.local/share/kelo
//                (save files, the exported configuration, the fallback device identifier)
//   preferences  KELO_CONFIG_DIR, else $XDG_CONFIG_HOME/kelo, else ~/.config/kelo
//   content      KELO_CONTENT_DIR, else the project's content folder compiled in by CMake
//   generated    KELO_GENERATED_DIR, else the build's generated-assets folder, compiled in by
//                CMake (an installed game points both content variables at its share folder)
//
// The KELO_* variables move a folder as a whole (tests, portable installs); relative values
// are taken from the working directory. XDG_* values that are not absolute are ignored, as
// the conventions require. Empty variables count as unset. "~" is $HOME, else the user's
// home from the password database.
//
// The data and preferences folders are created on first use; every folder this creates gets
// mode 0700 (the user alone), missing parents included. Folders that already exist keep
// their permissions. Content and generated folders are only located, never created.
//
// Errors: std::filesystem::filesystem_error when a folder cannot be created or a path names
// something that is not a folder; std::runtime_error when no home folder can be found.
// Thread: read the environment on each call; call where nothing modifies it concurrently.
#pragma once

#include <filesystem>

namespace ZeltUtility {

std::filesystem::path ApplicationDataFolder();
std::filesystem::path PreferencesFolder();
std::filesystem::path ContentFolder();
std::filesystem::path GeneratedAssetsFolder();

// Creates `folder` and any missing parents with mode 0700; existing ones are left as they are.
void CreatePrivateFolders(const std::filesystem::path& folder);

}  // namespace ZeltUtility
