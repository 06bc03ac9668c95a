// kelo: the game. Runs a scene from content/scenes in a window, or headless for a number of
// frames, writing what it shows as a PNG:
//
//   kelo --scene demo
//   kelo --scene demo --frames 60 --screenshot demo.png
//
// Without --scene the first scene of content/scenes/build.json runs ({"scenes": ["loading",
// "game"]}, the scenes by build index). The content folder is --content, else the environment
// variable KELO_CONTENT_DIR, else the source tree's content folder.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/scene_builder.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "audio/audio_components.h"
#include "pageslider/pageslider_components.h"
#include "transitions/transitions_components.h"
#include "view/view_components.h"

namespace {

std::filesystem::path DefaultContent() {
  if (const char* dir = std::getenv("KELO_CONTENT_DIR"); dir && *dir) return dir;
  return KELO_DEFAULT_CONTENT_DIR;
}

// Scene names by build index from scenes/build.json; empty when the file is absent.
std::vector<std::string> ReadBuildList(const std::filesystem::path& content) {
  const auto file = content / "scenes" / "build.json";
  if (!std::filesystem::exists(file)) return {};
  const auto document = Kelo::Platform::ReadJsonFile(file.string());
  std::vector<std::string> names;
  for (const auto& name : document->at("scenes")) names.push_back(name.get<std::string>());
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Kelo: runs a scene of the game"};
  std::string scene;
  int frames = 0;
  std::string screenshot;
  std::string content = DefaultContent().string();
  bool headless = false;
  bool noAudio = false;
  int width = 0, height = 0;
  cli.add_option("--scene", scene, "Scene to run (content/scenes/NAME.json)")
      ->check([](const std::string& name) {
        return Kelo::Platform::SceneManager::IsPlainName(name)
                   ? std::string()
                   : "a scene name has only letters, digits, '_' and '-'";
      });
  cli.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::PositiveNumber);
  cli.add_option("--screenshot", screenshot,
                 "After the frames, write the screen to this PNG (runs headless)");
  cli.add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);
  cli.add_flag("--headless", headless, "Draw offscreen with a fixed frame step");
  cli.add_flag("--no-audio", noAudio, "Do not open the audio device");
  cli.add_option("--width", width, "Window or offscreen width in pixels")
      ->check(CLI::PositiveNumber);
  cli.add_option("--height", height, "Window or offscreen height in pixels")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);

  try {
    Kelo::Platform::AppOptions options;
    options.contentRoot = content;
    options.buildList = ReadBuildList(options.contentRoot);
    options.headless = headless || !screenshot.empty();
    options.audio = !noAudio;
    options.width = width;
    options.height = height;
    if (scene.empty() && options.buildList.empty()) {
      std::cerr << "kelo: no --scene given and no scenes/build.json in " << content << "\n";
      return 2;
    }
    Kelo::Platform::App app(options);
    ZeltTransitionEngine::RegisterTransitionComponents(app.engine().registry());
    KeloPageSlider::RegisterPageSliderComponents(app.engine().registry());
    ZeltAudio::RegisterAudioComponents(app.engine().registry());
    ZeltViewGraphics::RegisterViewComponents(app.engine().registry());
    if (scene.empty())
      app.engine().scenes().Load(0);
    else
      app.engine().scenes().Load(scene);

    if (frames > 0 || !screenshot.empty())
      app.RunFrames(frames > 0 ? frames : 1);
    else
      app.Run();
    if (!screenshot.empty() && !app.SaveScreenshot(screenshot)) return 1;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "kelo: " << e.what() << "\n";
    return 1;
  }
}
