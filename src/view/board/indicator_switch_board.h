// IndicatorSwitchBoard: the indicator board above the card (the three forces, their effects,
// the oracle and the preview of a held response).
//
// Today this is the board's place in the game scene and the operations that the card loop
// calls; they do nothing yet and complete at once. The board's bars, icons and preview fill
// these same operations, so the callers do not change.
#pragma once

#include <string>

#include "platform/component.h"

namespace ZeltViewGraphics {

class IndicatorSwitchBoard : public Kelo::Platform::Component {
 public:
  // Called once the core keeper is connected (scene start).
  virtual void Initialize() {}
  // Shows what the response at `position` (0..3) would move.
  virtual void EnablePredictions(int /*position*/) {}
  // Hides the preview; `operation` says why ("new_card", "release", "inactive_corner",
  // "simulate_release").
  virtual void DisablePredictions(const std::string& /*operation*/) {}
  // Bars from the current rates, icons hidden (after a reboot).
  virtual void ResetIndicatorSwitchBoard() {}
  virtual void ToggleOracleIcon(bool /*on*/) {}
};

}  // namespace ZeltViewGraphics
