// Where the game's content is: the folder of scenes, art, translations and databases, and the
// folder of the assets the build generates (the configuration asset).
//
//   installed    <prefix>/bin/kelo finds <prefix>/share/kelo/content and
//                <prefix>/share/kelo/generated-assets beside it, wherever the prefix was moved
//                (a package unpacked into any root works as it does under /usr)
//   build tree   the source tree's content and the build's generated assets, compiled in
//
// KELO_CONTENT_DIR and KELO_GENERATED_DIR, when set, win over both. Thread: any.
#pragma once

#include <filesystem>

namespace KeloApp {

struct ContentLocation {
  std::filesystem::path content;
  std::filesystem::path generated;
  bool installed = false;  // found beside the executable
};

// The installed layout's share folder for an executable at `executable`: <prefix>/share/kelo.
std::filesystem::path InstalledShareFolder(const std::filesystem::path& executable);

// Locates the content for the executable at `executable` (empty when unknown): the
// variables, else the installed layout when its content holds scenes/build.json, else the
// build tree's folders given.
ContentLocation LocateContent(const std::filesystem::path& executable,
                              const std::filesystem::path& buildContent,
                              const std::filesystem::path& buildGenerated);

// The running executable's own path (/proc/self/exe); empty when it cannot be read.
std::filesystem::path RunningExecutable();

}  // namespace KeloApp
