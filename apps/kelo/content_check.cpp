#include "content_check.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "platform/animator_controller.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/operation_binding.h"
#include "platform/scene.h"
#include "platform/scene_builder.h"
#include "platform/settings.h"

namespace KeloApp {

namespace fs = std::filesystem;

namespace {

// The JSON files under `folder`, in a stable order; none when it is absent.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return files;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// Every object below `object`, itself included, in tree order.
void CollectObjects(Kelo::Platform::GameObject& object,
                    std::vector<Kelo::Platform::GameObject*>& out) {
  out.push_back(&object);
  for (size_t i = 0; i < object.childCount(); ++i) CollectObjects(object.child(i), out);
}

bool IsWithin(const Kelo::Platform::GameObject* object, const Kelo::Platform::GameObject& root) {
  for (; object; object = object->parent())
    if (object == &root) return true;
  return false;
}

// The scene-bound calls of every component below `root` that would reach nobody. With
// `placedElsewhere`, `root` is a prefab built alone under a stand-in parent: a binding whose
// target lies outside it depends on where the game places it and is left out.
void CheckBindings(Kelo::Platform::GameObject& root, bool placedElsewhere,
                   std::vector<std::string>& problems) {
  std::vector<Kelo::Platform::GameObject*> objects;
  CollectObjects(root, objects);
  for (auto* object : objects)
    for (const auto& component : object->components())
      for (const auto* binding : component->Bindings()) {
        if (placedElsewhere && !IsWithin(binding->target.get(), root)) continue;
        if (auto problem = binding->Unreachable(); !problem.empty())
          problems.push_back(binding->place + ": " + problem);
      }
}

// The message of a failure, with the file named when the message does not start with it.
std::string Named(const std::string& file, const std::exception& e) {
  const std::string what = e.what();
  if (what.rfind(file, 0) == 0 || what.find(file + ":") != std::string::npos) return what;
  return file + ": " + what;
}

}  // namespace

std::vector<std::string> CheckSceneContent(
    const fs::path& contentRoot, const std::vector<std::string>& buildList,
    const std::function<void(Kelo::Platform::ComponentRegistry&)>& registerComponents) {
  std::vector<std::string> problems;
  Kelo::Platform::EngineOptions options;
  options.contentRoot = contentRoot;
  Kelo::Platform::Engine engine(options);
  if (registerComponents) registerComponents(engine.registry());
  engine.scenes().SetBuildList(buildList);
  const fs::path scenes = engine.scenes().scenesFolder();

  for (const auto& name : buildList) {
    const std::string file = name + ".json";
    try {
      if (!Kelo::Platform::SceneManager::IsPlainName(name))
        throw Kelo::Platform::SceneError("\"" + name + "\" is not a scene name");
      auto document = Kelo::Platform::ReadJsonFile((scenes / file).string());
      // Never activated: components are made and their settings read and bound, no hook runs.
      Kelo::Platform::Scene scratch(engine, name, -1);
      Kelo::Platform::SceneBuilder(scratch, file).BuildScene(std::move(document));
      for (const auto& root : scratch.roots()) CheckBindings(*root, false, problems);
    } catch (const std::exception& e) {
      problems.push_back(Named(file, e));
    }
  }
  // Prefabs the scenes above do not place may still be placed by code while the game runs:
  // each must be a readable document, and is built alone under a stand-in parent. Its
  // references may need the scene it will be placed in, so one that resolves to nothing
  // there is no fault here; every other problem is.
  const auto prefabFiles = JsonFiles(scenes / "prefabs");
  std::vector<bool> placed;  // by a scene above (the prefabs built alone below read others)
  for (const auto& path : prefabFiles)
    placed.push_back(path.parent_path() == scenes / "prefabs" &&
                     engine.scenes().HasReadPrefab(path.stem().string()));
  for (size_t i = 0; i < prefabFiles.size(); ++i) {
    const fs::path& path = prefabFiles[i];
    const std::string file = fs::relative(path, scenes).generic_string();
    try {
      auto document = Kelo::Platform::ReadJsonFile(path.string());
      if (placed[i]) continue;
      Kelo::Platform::Scene scratch(engine, "prefab " + path.stem().string(), -1);
      auto& parent = scratch.CreateObject("(parent)", nullptr, document->contains("rect"));
      auto& root =
          Kelo::Platform::SceneBuilder(scratch, file).BuildObject(std::move(document), &parent);
      CheckBindings(root, true, problems);
    } catch (const Kelo::Platform::ReferenceError&) {
      // Resolved where the game places it, not alone.
    } catch (const std::exception& e) {
      problems.push_back(Named(file, e));
    }
  }
  for (const auto& path : JsonFiles(scenes / "animators")) {
    const std::string file = fs::relative(path, scenes).generic_string();
    try {
      Kelo::Platform::ParseAnimatorController(*Kelo::Platform::ReadJsonFile(path.string()), file);
    } catch (const std::exception& e) {
      problems.push_back(Named(file, e));
    }
  }
  return problems;
}

}  // namespace KeloApp
