#include "game/indicator_state.h"

#include <cmath>
#include <cstdint>

#include "game/log_state.h"
#include "game/transformer_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

int WrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int WrappingSub(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exactly representable; INT_MAX is not (it rounds up to 2^31).
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

const ClassInfo& IndicatorState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<IndicatorState>("ZeltCardKeloGame.IndicatorState", ClassKind::State,
                                   &KeloGameState::StaticClassInfo())
          .Field("Rate", &IndicatorState::Rate)
          .Field("MaxRate", &IndicatorState::MaxRate)
          .Field("MinRate", &IndicatorState::MinRate)
          .Field("Frozen", &IndicatorState::Frozen)
          .Field("Predictions", &IndicatorState::Predictions, Access::ReadOnly)
          .StateFactory()
          .Build();
  return info;
}

int IndicatorState::Clamp(int v) const {
  return v >= MaxRate ? MaxRate : (v > MinRate ? v : MinRate);
}

int IndicatorState::BalancePoint() const {
  return WrappingSub(MaxRate, MinRate) / 2;
}

bool IndicatorState::IsBalancedRate(int Tollerance) const {
  int a = BalancePoint();
  int t = TruncateToInt(static_cast<float>(Tollerance) / 100.0f * static_cast<float>(MaxRate));
  return WrappingSub(a, t) <= Rate && Rate <= WrappingAdd(a, t);
}

void IndicatorState::SetRate(int Value) {
  if (Frozen) return;
  Rate = Clamp(Value);
  LogRate();
}

void IndicatorState::AlterRate(int Value) {
  if (Frozen) return;
  Rate = Clamp(WrappingAdd(Rate, Value));
  LogRate();
}

void IndicatorState::TransformRate(int Value) {
  int v = WrappingAdd(Rate, Value);
  // The transformer is looked up (and so may be created from a template) even for a
  // frozen indicator; only the write is skipped.
  if (auto root = RootState())
    if (auto transformer = root->IndicatorTransformer(ID()))
      v = WrappingAdd(v, transformer->Transform(Value));
  if (Frozen) return;
  Rate = Clamp(v);
  LogRate();
}

void IndicatorState::BalanceRate() {
  if (Frozen) return;
  Rate = Clamp(BalancePoint());
  LogRate();
}

void IndicatorState::AddPrediction(const std::string& PredictionID, std::optional<int> Value) {
  if (Value && *Value == Rate) return;
  Predictions.Set(PredictionID, Value);
}

void IndicatorState::RestoreDefault() {
  KeloGameState::RestoreDefault();
  LogRate();
}

void IndicatorState::OnReset() {
  MinRate = INT_MIN;
  Rate = 0;
  MaxRate = INT_MAX;
  Frozen = false;
  Predictions.Clear();
}

void IndicatorState::LogRate() {
  auto root = RootState();
  if (!root) return;
  if (auto log = root->IndicatorLog(ID())) log->NewEntry(std::nullopt, Rate, true);
}

std::shared_ptr<KeloGameState> KeloRootState::Indicators() {
  return Container("Indicators");
}

std::shared_ptr<IndicatorState> KeloRootState::Indicator(const std::string& ID) {
  auto indicators = Indicators();
  return indicators ? StateAs<IndicatorState>(indicators->Get(ID)) : nullptr;
}

}  // namespace ZeltCardKeloGame
