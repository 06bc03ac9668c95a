// The engine service with the root typed as the game's root.
#pragma once

#include "engine/game_factory.h"
#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class KeloGameService : public ZeltCardGameEngine::GameService {
 public:
  KeloGameService(ZeltCardGameEngine::GameFactory& Factory, ZeltCardGameEngine::GameStatePtr State)
      : GameService(Factory, std::move(State)) {}

  // The real root; throws StateClassError when it is not a KeloRootState.
  std::shared_ptr<KeloRootState> GameState() const { return StateAs<KeloRootState>(GetGameState()); }
};

}  // namespace ZeltCardKeloGame
