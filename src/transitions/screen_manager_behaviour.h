// ScreenManagerBehaviour: the scene component that builds the scene's screen graph from its
// settings and starts the first screen.
//
// Scene settings:
//   {"type": "ScreenManagerBehaviour",
//    "firstScreen": "CardScreen",
//    "screens": [{"name": "CardScreen", "screenObject": "Canvas/CardScreen",
//                 "nextScreens": ["DeathScreen"]}, ...],
//    "interludes": [{"interludeObject": "Canvas/Fade", "from": "CardScreen",
//                    "to": "DeathScreen"}, ...]}
// Each screen object must carry a component that is a Screen, each interlude object one that
// is an Interlude (the first such component is used).
//
// When it starts, it registers every screen in list order, then every interlude in list order,
// then starts firstScreen. Errors in the graph (ScreenManagerException) escape the start hook
// and are logged by the engine; the graph is then incomplete. Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "transitions/screen_manager.h"

namespace Kelo::Platform {
class Engine;
class GameObject;
}  // namespace Kelo::Platform

namespace ZeltTransitionEngine {

struct ScreenDescription {
  std::string name;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> screenObject;
  std::vector<std::string> nextScreens;
};

struct InterludeDescription {
  Kelo::Platform::Ref<Kelo::Platform::GameObject> interludeObject;
  std::string from;
  std::string to;
};

class ScreenManagerBehaviour : public Kelo::Platform::Component {
 public:
  std::string firstScreen;
  std::vector<ScreenDescription> screens;
  std::vector<InterludeDescription> interludes;
  ScreenManager screenManager;

  // Finds the ScreenManagerBehaviour of the engine's scenes (the persistent scene first) and
  // sends its manager a change request without a name: how interludes finish themselves.
  // Throws std::logic_error when the scenes hold none.
  static void EndInterlude(Kelo::Platform::Engine& engine);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
};

}  // namespace ZeltTransitionEngine
