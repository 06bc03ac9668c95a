// Playing the current match again on a rebuilt engine: the same start, the same draws of the
// shared generators, the same answers, as `kelo-tool run --seed N --answers ...` replays a
// match. When the rules have changed the match may take another road: the replay stops before
// the first answer whose card is no longer the one on the table (or that the card no longer
// offers), which is the nearest round the new rules reach.
//
// Thread: any one thread at a time; the engine and game layers are synchronous. The replay
// draws from the process's shared generators (KeloGameRule::Rand, KeloGameState::Rand) and
// leaves them where the replayed match leaves them, so the rebuilt match goes on drawing as the
// old one would have.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/random.h"
#include "game/kelo_game_service.h"
#include "reflect/reflect.h"

namespace KeloApp {

struct GeneratorStates {
  ZeltCardGameEngine::Random::State rules{}, states{};

  // The shared generators' states now, and putting them back.
  static GeneratorStates Now();
  void Restore() const;
};

// How the match being played began, and every answer since.
struct MatchRecord {
  // Null: a fresh match of the configuration, built with the generators at `build` (the Init
  // page and the first deal draw from them). Otherwise the state the match was played on from,
  // a copy that nothing else holds.
  ZeltCardGameEngine::GameStatePtr start;
  GeneratorStates build;
  GeneratorStates play;  // the generators when the first answer below was played
  struct Answer {
    std::string card, response;
  };
  std::vector<Answer> answers;
};

struct ReplayResult {
  std::shared_ptr<ZeltCardKeloGame::KeloGameService> service;
  std::size_t replayed = 0;  // answers played again, from the first
  std::string stop;          // why the replay stopped early; empty when every answer was played
};

// Builds a fresh engine from the configuration `documents` (merged in order) on the record's
// start, then plays the record's answers while each one's card is on the table and offers it.
// Errors of the configuration or of a rule are thrown (the generators are then where the build
// left them).
ReplayResult Replay(const std::vector<ZeltUtility::Json>& documents, const MatchRecord& record);

}  // namespace KeloApp
