// Indicators: the numbers the player must keep in balance ("ex", "an", "ai" and the law
// rate "law"), one IndicatorState per indicator under "Indicators".
//
// An indicator holds an integer rate inside [MinRate, MaxRate], a frozen flag, and the
// rate predicted for each response of the card on the table. The operations that move
// the rate clamp it and append the new rate to the indicator's log
// ("Log.Indicators.<ID>"); writing Rate directly does neither. A frozen indicator
// ignores every moving operation and logs nothing.
//
// Rate arithmetic is 32-bit two's complement: sums and differences wrap, as the saved
// data and the configuration were written against. Single-precision products are
// truncated toward zero; a product outside the int range saturates (NaN gives 0).
//
// One thread at a time, like the whole tree.
#pragma once

#include <climits>
#include <optional>
#include <string>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

// a + b and a - b with 32-bit wrap-around.
int WrappingAdd(int a, int b);
int WrappingSub(int a, int b);
// The float truncated toward zero; saturates at the int range, 0 for NaN.
int TruncateToInt(float value);

class IndicatorState : public KeloGameState {
  KELO_STATE(IndicatorState)

 public:
  explicit IndicatorState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  int Rate = 0;
  int MaxRate = INT_MAX;
  int MinRate = INT_MIN;
  // While true, SetRate, AlterRate, TransformRate and BalanceRate change nothing.
  bool Frozen = false;
  // Response ID -> predicted rate; an entry without value: nothing was predicted.
  OrderedMap<std::string, std::optional<int>> Predictions;

  // The moving operations: unless frozen, set the rate (clamped) and log it, even when
  // the value did not change.
  void SetRate(int Value);
  void AlterRate(int Value);
  // As AlterRate, plus Transform(Value) of the transformer with this indicator's ID
  // under "Transformers" when there is one.
  void TransformRate(int Value);
  // The rate becomes the balance point (see BalancePoint).
  void BalanceRate();

  void SetMaxRateRange() {
    MaxRate = INT_MAX;
    MinRate = INT_MIN;
  }
  bool IsLowestRate() const { return MinRate >= Rate; }
  bool IsHighestRate() const { return Rate >= MaxRate; }
  bool IsExtremeRate() const { return IsLowestRate() || IsHighestRate(); }
  // Whether Rate lies in [BalancePoint() - t, BalancePoint() + t], t being Tollerance
  // percent of MaxRate (single precision, truncated).
  bool IsBalancedRate(int Tollerance) const;

  // A value clamped to the range: MaxRate when v >= MaxRate (so MaxRate wins when the
  // range is inverted), else the larger of v and MinRate.
  int Clamp(int v) const;
  // (MaxRate - MinRate) / 2: half the width of the range, which is its middle only when
  // MinRate is 0.
  int BalancePoint() const;

  // Stores Value under PredictionID (adding or replacing), except when Value equals the
  // current rate: a response that leaves the indicator unchanged gets no entry, and an
  // entry already stored under that ID stays as it is.
  void AddPrediction(const std::string& PredictionID, std::optional<int> Value);

  // As GameState::RestoreDefault, then logs the restored rate.
  void RestoreDefault() override;

 protected:
  // Full range, rate 0, not frozen, no predictions.
  void OnReset() override;

 private:
  // Appends Rate to the indicator's log (no name, passed on to the past history);
  // nothing when the tree has no such log.
  void LogRate();
};

}  // namespace ZeltCardKeloGame
