// LawScreen: the law screen of the screen graph — the city under the current law, its title
// and description.
//
// OnStart shows the screen's objects (the city view wakes with them), End hides them, onEnd
// keeps the screen manager's change callback. ActivateNextScreen asks for `next` (the only next
// screen when `next` is empty), ActivateCardScreen for "CardScreen". A request from a screen
// that is not the active one is a request of the active screen (the manager changes from
// whatever is shown), so the bar's buttons may call any screen's shortcuts.
//
// Scene settings: "objects" (list of objects), "next" (a screen name). Operations:
// ActivateNextScreen, ActivateCardScreen. Thread: main only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "transitions/screen.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

class LawScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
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
  void Request(const std::optional<std::string>& screen);

  ScreenReadyToChange registeredAction_;
};

}  // namespace ZeltViewGraphics
