// BackgroundLayerActionHandler: the layer around the card — the button bar, the menu button and
// the year.
//
// The card loop needs the menu button's interactivity: it is made non-interactive while the
// card is held or a die rolls, and interactive again afterwards, but only once the loading
// animation has ended (menuInteractabilityEnabled). The bar's buttons come with the menu.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class Button;
class Settings;
}

namespace ZeltViewGraphics {

class BackgroundLayerActionHandler : public Kelo::Platform::Component {
 public:
  // Set when the loading animation ends; until then ToggleMenuButtonInteractability is ignored.
  bool menuInteractabilityEnabled = false;

  // Off: cancels a pending re-enable and makes every button of menuButtons non-interactive. On
  // (only while this object is active): makes them interactive after 0.1 s of game time.
  // Ignored until menuInteractabilityEnabled is set.
  void ToggleMenuButtonInteractability(bool on);
  void EnableMenuInteractability() { menuInteractabilityEnabled = true; }
  // Refreshes the roadmap button (the roadmap's mission detector); nothing yet.
  void ToggleRoadmapButtonAnimator() {}

  // Scene settings.
  std::vector<Kelo::Platform::Ref<Kelo::Platform::Button>> menuButtons;

 protected:
  // "menuButtons": list of paths of objects with a Button.
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void SetButtonsInteractable(bool on);
};

}  // namespace ZeltViewGraphics
