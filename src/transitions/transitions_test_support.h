// Helpers for this layer's tests: a temporary content folder for scene files and an engine
// with the layer's components registered. Header-only, so that the library's source pattern
// leaves it out.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "transitions/transitions_components.h"

namespace ZeltTransitionEngine::Testing {

// A fresh folder with a "scenes" folder under the system's temporary folder, removed with the
// object. Sets the headless SDL drivers for the process.
class TempScenes {
 public:
  TempScenes() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::random_device device;
    root_ = std::filesystem::temp_directory_path() /
            ("kelo-transitions-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(root_ / "scenes");
  }
  ~TempScenes() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempScenes(const TempScenes&) = delete;
  TempScenes& operator=(const TempScenes&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void Write(const std::string& name, const nlohmann::json& objects) const {
    std::ofstream(root_ / "scenes" / (name + ".json"))
        << nlohmann::json{{"objects", objects}}.dump(2);
  }

 private:
  std::filesystem::path root_;
};

// The main camera of the tests: at the origin, 10 world units high, so on the default
// 1080 x 1920 screen one world unit is 192 pixels and screen (540, 960) is the world origin.
inline nlohmann::json CameraObject() {
  return {{"name", "Main Camera"},
          {"transform", {{"position", {0, 0, -10}}}},
          {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}};
}

}  // namespace ZeltTransitionEngine::Testing
