// Flat rounds: the cost of a round late in a long match against its cost early in it, on
// the shipped configuration with the scripted player.
//
//   build/default/bench/round_cost_bench [--late=10000] [--window=100] [--repeats=5]
//
// The match is played once from a seeded start; the whole engine is snapshotted before
// round 100 and before the late round. Then, alternately, each snapshot is restored and
// the window of rounds after it is replayed with every CatchResponse timed (predictions
// included), so machine noise hits both sides alike. The figure is the median late round
// over the median early round.
//
// A restored engine plays on exactly like the original except for one thing: the graph
// stores insertion-ordered maps compactly, so a deck card removed and put back later
// takes its place at the end instead of its old slot, and the weighted draws soon deal
// other cards. Its rounds are rounds of the same match length, with the same history,
// which is what is measured; every replay of one snapshot must deal the same cards, or
// the measurement is refused.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

#include "bench_support.h"

namespace {

using namespace KeloBench;

constexpr int kEarlyRound = 100;
int lateRound = 10000;
int window = 100;
int repeats = 5;

struct Figures {
  double early = 0, late = 0;
  bool measured = false;
};
Figures figures;

// Plays the rounds of `snapshot`'s window; returns their times and appends the dealt cards.
std::vector<double> ReplayWindow(const EngineSnapshot& snapshot, std::vector<std::string>* dealt) {
  auto service = snapshot.Restore();
  std::vector<double> times;
  times.reserve(window);
  for (int r = snapshot.round; r < snapshot.round + window; ++r) {
    times.push_back(PlayTimedRound(*service, r));
    if (dealt) dealt->push_back(TableCard(*service));
  }
  return times;
}

void BM_FlatRounds(benchmark::State& state) {
  for (auto _ : state) {
    SeedShared(1);
    ZeltCardKeloGame::KeloJsonFactory factory(ShippedConfiguration());
    auto service = std::make_unique<KeloGameService>(factory, nullptr);
    EngineSnapshot early, late;
    for (int r = 1; r <= lateRound; ++r) {
      if (r == kEarlyRound) early = EngineSnapshot::Take(*service, r);
      if (r == lateRound) late = EngineSnapshot::Take(*service, r);
      service->CatchResponse(TableCard(*service), Answer(*service, r));
    }
    service.reset();
    std::vector<std::string> earlyCards, lateCards;
    std::vector<double> earlyTimes, lateTimes;
    for (int i = 0; i < repeats * 2; ++i) {
      // early, late, late, early, early, late, ...: each side goes first as often.
      const bool isEarly = (i % 4 == 0) || (i % 4 == 3);
      std::vector<std::string> dealt;
      auto times = ReplayWindow(isEarly ? early : late, &dealt);
      auto& expected = isEarly ? earlyCards : lateCards;
      if (expected.empty()) expected = dealt;
      if (dealt != expected) {
        state.SkipWithError("two replays of one snapshot dealt different cards");
        return;
      }
      auto& all = isEarly ? earlyTimes : lateTimes;
      all.insert(all.end(), times.begin(), times.end());
    }
    figures = {Median(earlyTimes), Median(lateTimes), true};
  }
  state.counters["round_100_us"] = figures.early;
  state.counters["round_late_us"] = figures.late;
  state.counters["ratio"] = figures.late / figures.early;
}
BENCHMARK(BM_FlatRounds)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--late=", 7) == 0) lateRound = std::atoi(argv[i] + 7);
    if (std::strncmp(argv[i], "--window=", 9) == 0) window = std::atoi(argv[i] + 9);
    if (std::strncmp(argv[i], "--repeats=", 10) == 0) repeats = std::atoi(argv[i] + 10);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!figures.measured) return 1;
  const std::string detail = "median round " + std::to_string(kEarlyRound) + ": " + std::to_string(figures.early) +
                             " us, round " + std::to_string(lateRound) + ": " + std::to_string(figures.late) + " us";
  return ReportTarget("flat-rounds", figures.late / figures.early, 1.2, detail) ? 0 : 2;
}
