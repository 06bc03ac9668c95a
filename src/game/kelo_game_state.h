// The base of every state class of the game: typed views of the tree links, and the
// random generator shared by all states (effects draw their durations from it).
#pragma once

#include <memory>

#include "engine/game_state.h"
#include "engine/random.h"
#include "game/state_cast.h"

namespace ZeltCardKeloGame {

using ZeltCardGameEngine::NameSet;
using ZeltUtility::OrderedMap;
using ZeltUtility::OrderedSet;

class KeloRootState;

class KeloGameState : public GameState {
  KELO_STATE(KeloGameState)

 public:
  explicit KeloGameState(std::string StateID) : GameState(std::move(StateID)) {}

  // Shared by all states; seeded from the clock at start-up. Tools seed it for
  // repeatable runs.
  static ZeltCardGameEngine::Random& Rand();

  // The root as a KeloRootState (nullptr when rootless); throws StateClassError when
  // the root is of another class.
  std::shared_ptr<KeloRootState> RootState() const;
  // The parent as a KeloGameState (nullptr without parent).
  std::shared_ptr<KeloGameState> ParentState() const;
  // The node at the same path inside the root's "PastHistory" (created there when the
  // past history has templates for it); nullptr without one. A node inside
  // "PastHistory" is its own twin.
  std::shared_ptr<KeloGameState> PastHistoryState();
};

}  // namespace ZeltCardKeloGame
