// CardChangeTransition: the card's appear and disappear animations between cards.
//
// Appear (Activate), a sequence of this component: after circuitAnimDelay the circuits light
// ("Activate" on circuitsAnimator); after cardAppearAnimDelay more the sound "card_load" plays
// and the card appears ("Activate" on cardAppearAnimator); 0.5 s later the name and question
// show, the menu button becomes interactive, the character stamps play their discovery
// notification, and the card becomes touchable (CardDragController::ReadyForTouch): a card can
// be picked up only once it has appeared.
// Disappear (Deactivate): "Deactivate" on cardAppearAnimator, and 0.4 s later the card's
// texts hide. A disappear cuts short an appear still running (its remaining steps are
// skipped), so a card that leaves during its appearance never becomes touchable; a new appear
// likewise replaces one still running.
//
// transitionsTiming (0.3 s) is also the base of the card swipe's own transitions.
//
// Scene settings: "cardText", "circuitsAnimator", "cardAppearAnimator",
// "backgroundLayerActionHandler", "characterStampHandler", "cardDragController" (paths),
// "transitionsTiming", "circuitAnimDelay" (0.2 s), "cardAppearAnimDelay" (0.4 s).
// Operations: "Activate", "Deactivate", "QuickActivate", "EnableMenuButtons".
// Thread: main only.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class Animator;
class Settings;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class BackgroundLayerActionHandler;
class CardDragController;
class CardText;
class CharacterStampHandler;

class CardChangeTransition : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<CardText> cardText;
  Kelo::Platform::Ref<Kelo::Platform::Animator> circuitsAnimator;
  Kelo::Platform::Ref<Kelo::Platform::Animator> cardAppearAnimator;
  float transitionsTiming = 0.3f;
  float circuitAnimDelay = 0.2f;
  float cardAppearAnimDelay = 0.4f;
  Kelo::Platform::Ref<BackgroundLayerActionHandler> backgroundLayerActionHandler;
  Kelo::Platform::Ref<CharacterStampHandler> characterStampHandler;
  Kelo::Platform::Ref<CardDragController> cardDragController;

  void Activate();
  void Deactivate();
  void QuickActivate();
  void EnableMenuButtons();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ZeltUtility::Task<void> Appear(std::uint64_t generation);
  ZeltUtility::Task<void> Disappear();
  ZeltUtility::Task<void> QuickAppear();

  // Bumped by every appear and disappear; an appear whose number is no longer current stops.
  std::uint64_t appearGeneration_ = 0;
};

}  // namespace ZeltViewGraphics
