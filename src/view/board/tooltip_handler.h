// TooltipHandler: the tooltips of the indicator board (each force, its effects, the oracle).
//
// Today this is its place in the game scene and the operations that the scene flow calls; they
// do nothing yet. The board's tooltips fill these same operations, so the callers do not change.
#pragma once

#include "platform/component.h"

namespace ZeltViewGraphics {

class TooltipHandler : public Kelo::Platform::Component {
 public:
  // Called once the core keeper is connected (scene start).
  virtual void Initialize() {}
  // Called when the loading animation has ended: the main indicators' tooltips may open.
  virtual void EnableMainIndicatorTooltips() {}
};

}  // namespace ZeltViewGraphics
