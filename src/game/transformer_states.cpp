/*
 * Describes the two transformer states to the reflection system and computes their extra amounts.
 * The indicator variant uses the plain product when it names no indicator; otherwise it looks the
 * indicator up from the root on each call, so a changed rate counts at once. The root's look-up of
 * a transformer by ID is here too.
 */
#include "game/transformer_states.h"

#include <cstdint>

#include "game/indicator_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& TransformerState::StaticClassInfo() {
  // Built once, on the first call; asking the parent for its info here makes that exist first.
  static const ClassInfo info =
      ClassBuilder<TransformerState>("ZeltCardKeloGame.TransformerState", ClassKind::State,
                                     &KeloGameState::StaticClassInfo())
          .Field("Coefficient", &TransformerState::Coefficient)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& IndicatorTransformerState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<IndicatorTransformerState>("ZeltCardKeloGame.IndicatorTransformerState",
                                              ClassKind::State,
                                              &TransformerState::StaticClassInfo())
          .Field("CoefficientIndicator", &IndicatorTransformerState::CoefficientIndicator)
          .StateFactory()
          .Build();
  return info;
}

int TransformerState::Transform(int Value) {
  // With Coefficient 0.5, a Value of -5 gives -2.5 and so -2.
  return TruncateToInt(Coefficient * static_cast<float>(Value));
}

int IndicatorTransformerState::Transform(int Value) {
  if (CoefficientIndicator.empty()) return TransformerState::Transform(Value);
  auto root = RootState();
  auto indicator = root ? root->Indicator(CoefficientIndicator) : nullptr;
  // A state without a root ends here too, with the same error.
  if (!indicator)
    throw ZeltUtility::ConfigError(
        FullID(), "CoefficientIndicator \"" + CoefficientIndicator + "\" names no indicator");
  // |INT_MIN| does not fit an int; the magnitude is taken in 64 bits.
  auto magnitude =
      static_cast<float>(Value < 0 ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value));
  // With Coefficient 0.5, Value -5 and Rate 3 this is 7.5, so 7; Rate -3 gives -7.
  return TruncateToInt(Coefficient * magnitude * static_cast<float>(indicator->Rate));
}

std::shared_ptr<IndicatorTransformerState> KeloRootState::IndicatorTransformer(
    const std::string& ID) {
  auto transformers = Get("Transformers");
  return transformers ? StateAs<IndicatorTransformerState>(transformers->Get(ID)) : nullptr;
}

}  // namespace ZeltCardKeloGame
