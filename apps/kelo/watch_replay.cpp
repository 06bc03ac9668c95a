/*
 * Rebuilds a match on new configuration documents and plays its recorded answers until one no
 * longer fits. Replay sets the shared generators to their recorded build states, makes the
 * service, sets the play states and only then feeds in the answers; the draws repeat only in this
 * order.
 */
#include "watch_replay.h"

#include "game/card_table_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "game/kelo_json_factory.h"

namespace KeloApp {

namespace {

std::string TableCardOf(ZeltCardKeloGame::KeloGameService& service) {
  auto table = service.GameState()->CardTable();
  // Without a table the card is the empty text.
  return table ? table->TableCard : std::string();
}

}  // namespace

GeneratorStates GeneratorStates::Now() {
  return {ZeltCardKeloGame::KeloGameRule::Rand().GetState(), ZeltCardKeloGame::KeloGameState::Rand().GetState()};
}

void GeneratorStates::Restore() const {
  ZeltCardKeloGame::KeloGameRule::Rand().SetState(rules);
  ZeltCardKeloGame::KeloGameState::Rand().SetState(states);
}

ReplayResult Replay(const std::vector<ZeltUtility::Json>& documents, const MatchRecord& record) {
  ReplayResult result;
  record.build.Restore();
  ZeltCardKeloGame::KeloJsonFactory factory(documents);
  // The record's start stays the record's: the rebuilt match plays on a copy of it.
  result.service = std::make_shared<ZeltCardKeloGame::KeloGameService>(
      factory, record.start ? record.start->DeepClone() : nullptr);
  // Changed rules may draw more or fewer numbers while building, so the generators are set again
  // before the first answer.
  record.play.Restore();
  auto& service = *result.service;
  for (const auto& answer : record.answers) {
    const std::string card = TableCardOf(service);
    if (card != answer.card) {
      result.stop = "the new rules deal \"" + card + "\" where \"" + answer.card + "\" was";
      break;
    }
    const auto data = service.CardData(card);
    if (!data || !data->Responses.Contains(answer.response)) {
      result.stop = "\"" + card + "\" no longer has the answer \"" + answer.response + "\"";
      break;
    }
    service.CatchResponse(card, answer.response);
    // Counts only answers that were played: if the third no longer fits, replayed is 2.
    ++result.replayed;
  }
  return result;
}

}  // namespace KeloApp
