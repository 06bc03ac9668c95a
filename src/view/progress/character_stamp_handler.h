// CharacterStampHandler: the collection of characters the player has met.
//
// Today this is its place in the game scene and the operation that the card's appear sequence
// calls when a card has finished appearing (a discovery notification is played then); it does
// nothing yet.
#pragma once

#include "platform/component.h"

namespace ZeltViewGraphics {

class CharacterStampHandler : public Kelo::Platform::Component {
 public:
  virtual void PlayNewCharacterDiscoverNotification() {}
};

}  // namespace ZeltViewGraphics
