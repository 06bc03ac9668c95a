// DeathScreen: the screen shown after a reboot or game-over card (the death screen of the
// screen graph). It shows its objects and hides the card screen's background layer while it is
// active.
//
// Scene settings: "objects" (list of objects), "next" (a screen name), "backgroundLayerScreen"
// (object). Operations: ActivateNextScreen, ActivateCardScreen. Thread: main only.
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

class DeathScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> objects;
  std::string next = "CardScreen";
  Kelo::Platform::Ref<Kelo::Platform::GameObject> backgroundLayerScreen;

  void OnStart() override;
  void onEnd(ScreenReadyToChange action) override { registeredAction_ = std::move(action); }
  void End() override;
  void ActivateNextScreen();
  void ActivateCardScreen();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void Request(const std::string& name);

  ScreenReadyToChange registeredAction_;
};

}  // namespace ZeltViewGraphics
