// AchievementsScreen: the achievements screen of the screen graph ("AchievementsScreen"). It
// shows its objects while it is the active screen and tells the sections' handler when its
// content appears (the default section opens) and goes.
//
// Scene settings: "screenObjects" (objects), "next" (a screen name, default "CardScreen"),
// "contentHandler" (AchievementsContentHandler). Operations: ActivateNextScreen,
// ActivateCardScreen, Toggle. Thread: main only.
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

class AchievementsContentHandler;

class AchievementsScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> screenObjects;
  std::string next = "CardScreen";
  Kelo::Platform::Ref<AchievementsContentHandler> contentHandler;

  void OnStart() override;
  void onEnd(ScreenReadyToChange action) override { registeredAction_ = std::move(action); }
  void End() override;
  void ActivateNextScreen();
  void ActivateCardScreen();
  // From the bar's button: opens this screen, or back to the card screen when it is shown.
  void Toggle();
  bool shown() const { return shown_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void Request(const std::string& name);

  ScreenReadyToChange registeredAction_;
  bool shown_ = false;
};

}  // namespace ZeltViewGraphics
