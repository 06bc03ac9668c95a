// The engine's costs on the game's own classes: KeloMockupFactory's 10,000 cards with
// one deck rule each, per round and per rule, and the deep copy of its tree.
//
//   build/default/bench/game_bench
#include <benchmark/benchmark.h>

#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_mockup_factory.h"
#include "game/card_table_state.h"

namespace {

using namespace ZeltCardKeloGame;

void BM_MockupPlayRound(benchmark::State& state) {
  KeloGameRule::Rand().Seed(1);
  KeloMockupFactory factory;
  KeloGameService service(factory, nullptr);
  const int rules = service.GetCardDealer()->GetRuleRegistry()->Count();
  for (auto _ : state) service.CatchResponse(service.GameState()->CardTable()->TableCard, "0");
  state.counters["rules"] = rules;
  state.counters["per_rule"] = benchmark::Counter(static_cast<double>(rules),
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MockupPlayRound)->Unit(benchmark::kMillisecond);

void BM_MockupDeepClone(benchmark::State& state) {
  KeloMockupFactory factory;
  KeloGameService service(factory, nullptr);
  auto root = service.GameState();
  for (auto _ : state) benchmark::DoNotOptimize(root->DeepClone());
  state.counters["deck"] = static_cast<double>(root->CardTable()->DeckCards.size());
}
BENCHMARK(BM_MockupDeepClone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
