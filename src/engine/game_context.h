// What every rule shares: the real state tree, the latest throw-away prediction tree,
// and the card pool.
#pragma once

#include <memory>

#include "engine/card_pool.h"
#include "engine/game_state.h"

namespace ZeltCardGameEngine {

class GameContext : public ZeltUtility::Reflectable {
  KELO_REFLECTABLE()

 public:
  GameContext() = default;
  GameContext(GameStatePtr GameState, CardPoolPtr Pool);
  ~GameContext() override = default;
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  const GameStatePtr& GetRealState() const { return realState_; }
  void SetRealState(GameStatePtr State) { realState_ = std::move(State); }
  // nullptr until the first prediction.
  const GameStatePtr& GetPredictionState() const { return predictionState_; }
  const CardPoolPtr& GetCardPool() const { return cardPool_; }

  // PredictionState = a deep copy of the real tree (same root ID, independent).
  void BuildNewPredictionState();

 private:
  GameStatePtr realState_;
  GameStatePtr predictionState_;
  CardPoolPtr cardPool_;
};
using GameContextPtr = std::shared_ptr<GameContext>;

}  // namespace ZeltCardGameEngine
