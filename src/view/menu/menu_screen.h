// MenuScreen: the menu as a screen of the screen graph.
//
// OnStart shows the screen's objects, End hides them, onEnd keeps the screen manager's change
// callback. ActivateNextScreen asks for `next` (empty: the screen's only next screen);
// ActivateCardScreen asks for "CardScreen".
//
// Scene settings: "objects" (list of objects), "next" (a screen name). Operations:
// ActivateNextScreen, ActivateCardScreen. Thread: main only.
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

class MenuScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
  static constexpr const char* kCardScreenName = "CardScreen";

  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> objects;
  std::string next;

  void OnStart() override;
  void onEnd(ScreenReadyToChange action) override { registeredAction_ = std::move(action); }
  void End() override;
  void ActivateNextScreen();
  void ActivateCardScreen();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ScreenReadyToChange registeredAction_;
};

}  // namespace ZeltViewGraphics
