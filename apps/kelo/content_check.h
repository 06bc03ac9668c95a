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
// Every scene-bound call of a built file (a button's "onClick", ...; operation_binding.h) must
// reach something: its target path must name an object (a build error, as any reference), the
// component type it names must be registered and on the target, and the target (or that
// component) must have the operation. Each such binding is one more message, with its place.
// A prefab that no scene of the build list places is built alone under a stand-in parent named
// "(parent)": what depends on where the game will place it is not known then, so a reference
// that resolves to nothing is not reported (its file is not checked further), nor a binding
// whose target lies outside the prefab. Arguments are not checked against the operations.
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

// One message per broken file and per binding that reaches nobody; empty when all is sound.
std::vector<std::string> CheckSceneContent(
    const std::filesystem::path& contentRoot, const std::vector<std::string>& buildList,
    const std::function<void(Kelo::Platform::ComponentRegistry&)>& registerComponents);

}  // namespace KeloApp
