// CardScreen: the card screen of the screen graph — the card with its texts and the board.
//
// OnStart lets the player drag the card and brings the screen's elements to depth 0; End moves
// them to depth -2000 (behind the camera, so they are neither drawn nor hit) and stops the card
// drag. The screen hands over to the screen named by ActivateNextScreen, or to the death and
// law screens through their named shortcuts.
//
// Scene settings: "elementRects" and "elementTransforms" (lists of objects: UI rectangles
// whose anchored position, and world objects whose local position, get the depth),
// "cardDragController" (an object holding the card's drag, see card_loop_ports.h),
// "deathScreenName" (default "DeathScreen"), "lawScreenName" (default "LawScreen1").
// Operations: ActivateNextScreen (string), ActivateDeathScreen, ActivateLawScreen1,
// SetZPosition (float). Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "transitions/screen.h"
#include "view/flow/card_loop_ports.h"

namespace ZeltViewGraphics {

class CardScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
  static constexpr float kHiddenZ = -2000;

  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> elementRects;
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> elementTransforms;
  PortRef<ICardDrag> cardDragController;
  std::string deathScreenName = "DeathScreen";
  std::string lawScreenName = "LawScreen1";

  void OnStart() override;
  void onEnd(ScreenReadyToChange action) override { registeredAction_ = std::move(action); }
  void End() override;

  // Asks the screen manager for the change to screenName (an error of the graph propagates).
  void ActivateNextScreen(std::string screenName);
  void ActivateDeathScreen() { ActivateNextScreen(deathScreenName); }
  void ActivateLawScreen1() { ActivateNextScreen(lawScreenName); }
  void SetZPosition(float z);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ScreenReadyToChange registeredAction_;
};

}  // namespace ZeltViewGraphics
