// Deck rules at scale: plays a number of rounds on KeloMockupFactory's engine (10,000
// cards, one put-in-deck rule each, one weighted-random deal rule), for instruction
// counts under callgrind:
//
//   valgrind --tool=callgrind deck_rounds_bench 100
//   valgrind --tool=callgrind deck_rounds_bench 0
//
// The difference of the two totals is the cost of 100 rounds alone; scripts/bench.sh
// divides it by 100 x 10,000 deck rules. Building the engine (which plays its first
// round) is the same in both runs and cancels out. Prints the last table card, so the
// rounds cannot be optimised away.
#include <cstdio>
#include <cstdlib>

#include "engine/card_dealer.h"
#include "game/card_table_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_mockup_factory.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  ZeltCardKeloGame::KeloGameRule::Rand().Seed(1);
  ZeltCardKeloGame::KeloMockupFactory factory;
  ZeltCardKeloGame::KeloGameService service(factory, nullptr);
  for (int r = 0; r < rounds; ++r) service.CatchResponse(service.GameState()->CardTable()->TableCard, "0");
  std::printf("rounds %d, deck rules %d, table card %s\n", rounds, ZeltCardKeloGame::KeloMockupFactory::kCards,
              service.GameState()->CardTable()->TableCard.c_str());
  return 0;
}
