// The running engine of one launch: the game service restored from the configuration
// asset, playing on the saved state when there is one, with the past history of a match
// that ended in a game over merged in.
#pragma once

#include <memory>

#include "game/kelo_game_service.h"
#include "persistence/save_system.h"
#include "runtime/task.h"

namespace ZeltUtility {

class GameCore {
 public:
  // The save system must outlive the core's tasks.
  explicit GameCore(SaveSystem& Saves = SaveSystem::Shared());

  // Builds the core (main thread): the configuration asset "KeloConfig" is loaded,
  // decrypted and restored as the engine; the saved state, when one is read, becomes its
  // real state (the asset's own tree is then never read); a pending past history replaces
  // its "PastHistory" child and the merged state is saved at once (the past file then goes).
  // Any failure ends the task with its error and CoreInitialized stays false; a configuration
  // asset that cannot be decrypted or restored is a ConfigError naming its file.
  Task<void> InitGameCore();

  const std::shared_ptr<ZeltCardKeloGame::KeloGameService>& GameService() const { return gameService_; }
  const std::shared_ptr<ZeltCardKeloGame::KeloRootState>& GameState() const { return gameState_; }
  bool CoreInitialized() const { return coreInitialized_; }
  // Whether InitGameCore plays on a saved state it read (from the state file or its backup);
  // false for a new match, also when save files were there but none could be read.
  bool ResumedSavedState() const { return resumedSavedState_; }

 private:
  SaveSystem& saves_;
  std::shared_ptr<ZeltCardKeloGame::KeloGameService> gameService_;
  std::shared_ptr<ZeltCardKeloGame::KeloRootState> gameState_;
  bool coreInitialized_ = false;
  bool resumedSavedState_ = false;
};

// Keeps the launch's core across scene changes. For now a holder for the life of the
// process; the presentation makes it a scene object that survives scene loads.
class AcrossSceneVariableCarrier {
 public:
  static AcrossSceneVariableCarrier& Instance();
  std::shared_ptr<GameCore> core;
};

}  // namespace ZeltUtility
