// CardDemoDirector: plays the card for the developer scene (content/scenes/card_demo.json),
// without a game core: it deals a card model of its own, then, on a fixed timeline of game
// time, pulls the card towards each corner in turn (through the drag listener, as the input
// manager would), confirms the last, deals a dice card and rolls the die. Screenshots taken at
// chosen frames show each state (see the scene's README entry).
//
// Timeline (seconds): 0.2 deal; 3 pick up; 3-3.6 to corner 0, then every 2 s the next corner
// (1, 2, 3); 11 release (confirms corner 3); 12.5 deal a dice card; 14 show the die;
// 16 roll.
//
// Scene settings (paths): "cardDragController", "cardText", "cardArtwork" (SpriteRenderer),
// "dice" (DiceRollController); "character" (art folder name, default "broker").
// Thread: main only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class Settings;
class SpriteRenderer;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class CardDragController;
class CardText;
class DiceRollController;

class CardDemoDirector : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<CardDragController> cardDragController;
  Kelo::Platform::Ref<CardText> cardText;
  Kelo::Platform::Ref<Kelo::Platform::SpriteRenderer> cardArtwork;
  Kelo::Platform::Ref<DiceRollController> dice;
  std::string character = "broker";

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Update() override;

 private:
  void DealStory();
  void DealDice();
  void Pull(float seconds);

  double started_ = -1;
  int step_ = 0;
};

}  // namespace ZeltViewGraphics
