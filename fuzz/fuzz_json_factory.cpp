// A configuration document from outside: parsed, built into a fresh match by the JSON
// factory and played for a few rounds on the table card.
//
// Documented outcomes for a bad document: a ConfigError (syntax, shape, values, classes), a
// StateClassError (a node of the wrong class where the game expects one), a RuleError or
// another std::runtime_error raised by a rule while the match is built or played.
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/state_cast.h"

namespace {

constexpr int kRounds = 4;

void Play(ZeltCardKeloGame::KeloGameService& service) {
  for (int round = 0; round < kRounds; ++round) {
    auto root = service.GameState();
    if (!root) return;
    const std::string card = KeloFuzz::TableCard(*root);
    service.CatchResponse(card, KeloFuzz::ResponseFor(service.CardData(card), round));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeloFuzz::SeedGenerators();
  std::istringstream in{std::string(KeloFuzz::Bytes(data, size))};
  try {
    ZeltCardKeloGame::KeloJsonFactory factory(ZeltCardKeloGame::KeloJsonFactory::Parse(in, "fuzz"));
    ZeltCardKeloGame::KeloGameService service(factory, nullptr);
    Play(service);
  } catch (const ZeltUtility::ConfigError&) {
  } catch (const ZeltCardKeloGame::StateClassError&) {
  } catch (const ZeltCardKeloGame::RuleError&) {
  } catch (const std::runtime_error&) {
    // Raised by rules: a bad regular expression, a match that restarts without end.
  }
  return 0;
}
