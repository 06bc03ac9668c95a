// What tests and benchmarks that play the shipped configuration share: the merged
// documents, and the scripted player whose matches are recorded (the golden long match).
//
// The scripted player: among the table card's responses, sorted as text, that are not
// blocked, the one at position round % count, so that every corner gets used. With both
// shared generators seeded, a scripted match is the same on every build.
// Header only: the test executables and the benchmarks include it; the game does not.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"

namespace ZeltCardKeloGame {

// content/config/{base,common,act0,act1,act2,act3}.json below sourceDir, merged in that
// order. Throws when a document is missing or broken.
inline ZeltUtility::Json ShippedConfiguration(const std::filesystem::path& sourceDir) {
  std::vector<ZeltUtility::Json> documents;
  for (const char* name : {"base", "common", "act0", "act1", "act2", "act3"}) {
    const auto path = sourceDir / "content" / "config" / (std::string(name) + ".json");
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path.string() + ": cannot open");
    documents.push_back(KeloJsonFactory::Parse(in, path.string()));
  }
  return KeloJsonFactory::Merge(documents);
}

// The scripted player's answer to the table card in `round`. Throws when the table card
// is unknown or leaves no open response.
inline std::string ScriptedAnswer(KeloGameService& service, int round) {
  auto root = service.GameState();
  const std::string card = root->CardTable()->TableCard;
  auto data = service.CardData(card);
  if (!data) throw std::runtime_error("table card \"" + card + "\" is not in the pool");
  std::vector<std::string> responses(data->Responses.begin(), data->Responses.end());
  std::sort(responses.begin(), responses.end());
  auto state = root->Card(card);
  std::vector<std::string> open;
  for (const auto& r : responses)
    if (!state || !state->BlockedResponses.Contains(r)) open.push_back(r);
  if (open.empty()) throw std::runtime_error("table card \"" + card + "\" has no open response");
  return open[static_cast<size_t>(round) % open.size()];
}

// Plays one scripted round.
inline void PlayScriptedRound(KeloGameService& service, int round) {
  const std::string card = service.GameState()->CardTable()->TableCard;
  service.CatchResponse(card, ScriptedAnswer(service, round));
}

}  // namespace ZeltCardKeloGame
