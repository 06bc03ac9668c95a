// KeloDebug: the debug panel, which prints the game state after every card and can force the
// next card.
//
// Today this is its place in the game scene and the operation that the scene flow calls when
// the engine is ready; it does nothing yet.
#pragma once

#include "platform/component.h"

namespace ZeltViewGraphics {

class KeloDebug : public Kelo::Platform::Component {
 public:
  virtual void Initialize() {}
};

}  // namespace ZeltViewGraphics
