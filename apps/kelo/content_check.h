// The check of the scene content the game will load, made before its window opens, so that a
// broken file is one clear message at start instead of a failure in the middle of play.
//
// Every scene of the build list, every prefab file of scenes/prefabs and every animator
// controller file under scenes/animators is read and built as the game would build it (scenes
// and prefabs into a scratch scene that is never activated, so no component's hooks run and
// nothing but these files is touched). The first problem found in each file is reported with
// the file and the place in it: a JSON syntax error with its line and column, a bad setting
// with the object's path and the component ("game.json: Systems/Screens components[0]
// (ScreenManagerBehaviour).screens: ..."), a bad animator with its state or transition.
//
// `registerComponents` registers the component types the scenes may use, as the game does on
// its own engine. Thread: main only, before any App exists (it makes a scratch engine of its
// own, without renderer or mixer).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace KeloApp {

// One message per broken file; empty when everything builds.
std::vector<std::string> CheckSceneContent(
    const std::filesystem::path& contentRoot, const std::vector<std::string>& buildList,
    const std::function<void(Kelo::Platform::ComponentRegistry&)>& registerComponents);

}  // namespace KeloApp
