// AchievementsScreen: the achievements screen of the screen graph ("AchievementsScreen"). It
// shows its objects while it is the active screen and tells the sections' handler when its
// content appears (the default section opens) and goes. The rest is ObjectScreen's
// (view/flow/object_screen.h).
//
// Scene settings: "screenObjects" (objects), "next" (a screen name, default "CardScreen"),
// "contentHandler" (AchievementsContentHandler). Operations: ActivateNextScreen,
// ActivateCardScreen, Toggle. Thread: main only.
#pragma once

#include "platform/object.h"
#include "view/flow/object_screen.h"

namespace ZeltViewGraphics {

class AchievementsContentHandler;

class AchievementsScreen : public ObjectScreen {
 public:
  Kelo::Platform::Ref<AchievementsContentHandler> contentHandler;

  AchievementsScreen() : ObjectScreen("screenObjects", kCardScreenName) {}

  // From the bar's button: opens this screen, or back to the card screen when it is shown.
  void Toggle();
  bool shown() const { return shown_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnShown() override;
  void OnHidden() override;

 private:
  bool shown_ = false;
};

}  // namespace ZeltViewGraphics
