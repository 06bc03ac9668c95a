// LoadingScreen: the screen of the screen graph shown while the game scene loads its views.
//
// OnStart shows the screen's objects, End hides them, onEnd keeps the screen manager's change
// callback, and ActivateScreen asks for the change to `next`.
//
// Scene settings: "objects" (list of objects), "next" (a screen name). Operation:
// ActivateScreen. Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "transitions/screen.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

class LoadingScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> objects;
  std::string next;

  void OnStart() override;
  void onEnd(ScreenReadyToChange action) override { registeredAction_ = std::move(action); }
  void End() override;
  void ActivateScreen();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ScreenReadyToChange registeredAction_;
};

}  // namespace ZeltViewGraphics
