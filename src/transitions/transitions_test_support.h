// Helpers for this layer's tests: a temporary content folder for scene files and an engine
// with the layer's components registered. Header-only, so that the library's source pattern
// leaves it out; the temporary folder is the platform's (platform/test_support.cpp, linked
// into this layer's tests).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/test_support.h"
#include "transitions/transitions_components.h"

namespace ZeltTransitionEngine::Testing {

// The platform's temporary content folder (removed with the object; the platform's test
// support also selects the headless SDL drivers), with scene files written from their objects.
class TempScenes : public Kelo::Platform::Testing::TempContent {
 public:
  void Write(const std::string& name, const nlohmann::json& objects) const {
    WriteScene(name, nlohmann::json{{"objects", objects}});
  }
};

// The main camera of the tests: at the origin, 10 world units high, so on the default
// 1080 x 1920 screen one world unit is 192 pixels and screen (540, 960) is the world origin.
inline nlohmann::json CameraObject() {
  return {{"name", "Main Camera"},
          {"transform", {{"position", {0, 0, -10}}}},
          {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}};
}

}  // namespace ZeltTransitionEngine::Testing
