// Transformers: optional per-indicator amplifiers under "Transformers", keyed by the
// indicator's ID. A transformer adds an extra amount to every TransformRate of its
// indicator and to the duration of the effects in that indicator's group.
// One thread at a time, like the whole tree.
#pragma once

#include <string>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class TransformerState : public KeloGameState {
  KELO_STATE(TransformerState)

 public:
  explicit TransformerState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  float Coefficient = 0.0f;

  // The extra amount for a change of Value: Coefficient x Value in single precision,
  // truncated toward zero (saturating at the int range).
  virtual int Transform(int Value);

 protected:
  void OnReset() override { Coefficient = 0.0f; }
};

class IndicatorTransformerState : public TransformerState {
  KELO_STATE(IndicatorTransformerState)

 public:
  explicit IndicatorTransformerState(std::string StateID) : TransformerState(std::move(StateID)) {}

  // The ID of an indicator whose rate scales the result; empty for none.
  std::string CoefficientIndicator;

  // With a CoefficientIndicator: (Coefficient x |Value|) x its Rate, single precision,
  // left to right, truncated; so the amount has the sign of that rate, whatever the
  // sign of the change. Without one: as TransformerState.
  // Throws ZeltUtility::ConfigError when CoefficientIndicator names no indicator.
  int Transform(int Value) override;

 protected:
  void OnReset() override {
    TransformerState::OnReset();
    CoefficientIndicator.clear();
  }
};

}  // namespace ZeltCardKeloGame
