// CityAnimationManager: the city behind the card, which grows and changes with the law.
//
// Today this is its place in the game scene and the operation that the scene flow calls when
// the engine is ready and again when the loading animation ends; it does nothing yet.
#pragma once

#include "platform/component.h"

namespace ZeltViewGraphics {

class CityAnimationManager : public Kelo::Platform::Component {
 public:
  virtual void Initialize() {}
};

}  // namespace ZeltViewGraphics
