/*
 * Registers the context's three pointers for reflection and makes the prediction tree by
 * deep-cloning the real one, so that a rule can change the copy while the real tree stays as it
 * was.
 */
#include "engine/game_context.h"

namespace ZeltCardGameEngine {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& GameContext::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<GameContext>("ZeltCardGameEngine.GameContext", ClassKind::Other)
          .Field("RealState", &GameContext::realState_, Access::Structural)
          .Field("PredictionState", &GameContext::predictionState_, Access::Structural)
          .Field("CardPool", &GameContext::cardPool_, Access::Structural)
          .DefaultFactory()
          .Build();
  return info;
}

GameContext::GameContext(GameStatePtr GameState, CardPoolPtr Pool)
    : realState_(std::move(GameState)), cardPool_(std::move(Pool)) {}

void GameContext::BuildNewPredictionState() {
  // The previous prediction tree is replaced, not updated, and without a real state the result is
  // null.
  predictionState_ = realState_ ? realState_->DeepClone() : nullptr;
}

}  // namespace ZeltCardGameEngine
