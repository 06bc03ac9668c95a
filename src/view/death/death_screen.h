// DeathScreen: the screen shown after a reboot or game-over card (the death screen of the
// screen graph). It shows its objects and hides the card screen's background layer while it is
// active; the rest is ObjectScreen's (view/flow/object_screen.h).
//
// Scene settings: "objects" (list of objects), "next" (a screen name, default "CardScreen"),
// "backgroundLayerScreen" (object). Operations: ActivateNextScreen, ActivateCardScreen.
// Thread: main only.
#pragma once

#include "platform/object.h"
#include "view/flow/object_screen.h"

namespace ZeltViewGraphics {

class DeathScreen : public ObjectScreen {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> backgroundLayerScreen;

  DeathScreen() : ObjectScreen("objects", kCardScreenName) {}

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace ZeltViewGraphics
