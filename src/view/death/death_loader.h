// DeathLoader: on the death screen; each time it is enabled (each time the death screen
// starts) it shows the panel of the view model's card — the reboot panel for a card tagged
// "reboot", the game-over panel otherwise — and starts that panel's loading.
//
// Scene settings: "rebootPanel", "gameoverPanel" (objects carrying RebootLoader and
// GameoverLoader). Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

class DeathLoader : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> rebootPanel;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> gameoverPanel;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnEnable() override;

 public:
  // Shows the panel of the view model's card (what enabling the loader does), for a death card
  // that follows another while the death screen is shown: the game over that a reboot brings.
  void ShowPanelOfCard();
};

}  // namespace ZeltViewGraphics
