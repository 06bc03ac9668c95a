// Named tokens ("Tokens.<ID>") and the request slots ("GameRequests.TableCard",
// ".Gameover", ".Reboot") through which a rule asks another for a specific next card,
// a gameover or a reboot. One thread at a time, like the whole tree.
#pragma once

#include <string>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class TokenState : public KeloGameState {
  KELO_STATE(TokenState)

 public:
  explicit TokenState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  std::string Value;

 protected:
  void OnReset() override { Value.clear(); }
};

// A request is pending while RequestData is non-empty; the rule that serves it consumes
// it with Reset(), which empties it.
class GameRequestState : public KeloGameState {
  KELO_STATE(GameRequestState)

 public:
  explicit GameRequestState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  std::string RequestData;

 protected:
  void OnReset() override { RequestData.clear(); }
};

}  // namespace ZeltCardKeloGame
