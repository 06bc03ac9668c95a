// ObjectScreen: the base of the screens of the screen graph that are a set of objects — shown
// while the screen is the active one, hidden when it ends (the law, roadmap, achievements,
// death, menu and loading screens; the card screen moves its elements instead).
//
// OnStart shows the objects, then lets the screen do its own (OnShown); End hides them, then
// OnHidden. onEnd keeps the screen manager's change callback. ActivateNextScreen asks for `next`
// (the screen's only next screen when `next` is empty), ActivateCardScreen for "CardScreen". A
// request from a screen that is not the active one is a request of the active screen (the
// manager changes from whatever is shown), so the bar's buttons may call any screen's
// shortcuts. A request before any manager registered the screen is logged as an error naming
// the screen's type, and does nothing.
//
// Scene settings: the objects under the key the screen names (default "objects"), "next" (a
// screen name). Thread: main only.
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

class ObjectScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
  static constexpr const char* kCardScreenName = "CardScreen";

  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> objects;
  std::string next;

  void OnStart() final;
  void onEnd(ScreenReadyToChange action) final { registeredAction_ = std::move(action); }
  void End() final;
  void ActivateNextScreen();
  void ActivateCardScreen() { Request(std::string(kCardScreenName)); }

 protected:
  // `objectsKey`: the setting that lists the objects; `defaultNext`: `next` when the scene
  // gives none.
  explicit ObjectScreen(std::string objectsKey = "objects", std::string defaultNext = "");

  // Reads the objects and "next"; a screen with settings of its own calls it first.
  void Load(Kelo::Platform::Settings& settings) override;
  // After the objects are shown, and after they are hidden.
  virtual void OnShown() {}
  virtual void OnHidden() {}
  // Asks the screen manager for `screen` (std::nullopt: the only next one).
  void Request(const std::optional<std::string>& screen);

 private:
  std::string objectsKey_;
  ScreenReadyToChange registeredAction_;
};

}  // namespace ZeltViewGraphics
