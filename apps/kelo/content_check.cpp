#include "content_check.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "platform/animator_controller.h"
#include "platform/engine.h"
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
    } catch (const std::exception& e) {
      problems.push_back(Named(file, e));
    }
  }
  // Prefabs the scenes above do not use may still be placed while the game runs: each must at
  // least be a readable document.
  for (const auto& path : JsonFiles(scenes / "prefabs")) {
    try {
      Kelo::Platform::ReadJsonFile(path.string());
    } catch (const std::exception& e) {
      problems.push_back(e.what());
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
