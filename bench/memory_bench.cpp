// Memory of a long match: the peak resident memory of a 10,000-round scripted match on the
// shipped configuration, and whether the heap grows in its second half beyond what the
// logs' own entries need.
//
//   build/default/bench/memory_bench [--rounds=10000]
//
// A match restarts after each gameover, and the heap in use swings with the position in a
// match, so the heap is compared at like moments: right after the first round of a match,
// when everything but the past history is back to its defaults. The two moments are the
// last match start up to the half-way round and the last one up to the end. The logs'
// need is the growth of what their entries hold between the two (the entry vectors'
// capacity and the names' text); the figure is the heap's growth beyond that. It may not
// exceed 1% of the heap in use at the first moment: that leaves room for the history
// nodes a late first sighting adds (a reason of reboot never met before, say), which are
// bounded by the configuration, and nothing for a leak or an ever-growing container.
// Everything runs in this one process, so the peak resident memory is the match's, the
// configuration documents included.
#include <malloc.h>
#include <sys/resource.h>

#include <cstring>
#include <algorithm>
#include <cstdio>

#include "bench_support.h"
#include "game/history_state.h"
#include "game/log_state.h"

namespace {

using namespace KeloBench;
using ZeltCardKeloGame::LogState;

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kPeakLimitMiB = 64;
constexpr double kGrowthShare = 0.01;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The bytes the entries of every log under node hold.
size_t LogEntryBytes(const ZeltCardGameEngine::GameState& node) {
  size_t bytes = 0;
  if (auto* log = dynamic_cast<const LogState*>(&node)) {
    bytes += log->Records().capacity() * sizeof(LogState::Entry);
    for (const auto& entry : log->Records())
      if (entry.Name && entry.Name->capacity() > 15) bytes += entry.Name->capacity() + 1;
  }
  for (const auto& [id, child] : node.Children()) bytes += LogEntryBytes(*child);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10000;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::atoi(argv[i] + 9);
  const int half = rounds / 2;

  SeedShared(1);
  ZeltCardKeloGame::KeloJsonFactory factory(ShippedConfiguration());
  KeloGameService service(factory, nullptr);
  struct Moment {
    int round = 0;
    size_t heap = 0, entries = 0;
    int states = 0;
  } first, second;
  for (int r = 1; r <= rounds; ++r) {
    service.CatchResponse(TableCard(service), Answer(service, r));
    auto root = service.GameState();
    if (root->History()->Round != 1) continue;
    Moment now{r, HeapInUse(), LogEntryBytes(*root), root->DeepCount()};
    (r <= half ? first : second) = now;
  }
  if (first.round == 0 || second.round == 0) {
    std::fprintf(stderr, "no match started in one of the halves\n");
    return 1;
  }

  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMiB = static_cast<double>(usage.ru_maxrss) * 1024.0 / kMiB;
  const long long heapGrowth = static_cast<long long>(second.heap) - static_cast<long long>(first.heap);
  const long long entryGrowth = static_cast<long long>(second.entries) - static_cast<long long>(first.entries);
  const double beyondKiB = static_cast<double>(std::max(0LL, heapGrowth - std::max(0LL, entryGrowth))) / 1024.0;

  bool pass = ReportTarget("memory-peak-MiB", peakMiB, kPeakLimitMiB,
                           "peak resident memory of " + std::to_string(rounds) + " rounds");
  auto moment = [](const Moment& m) {
    return "round " + std::to_string(m.round) + ": heap " + std::to_string(m.heap) + " B, log entries " +
           std::to_string(m.entries) + " B, " + std::to_string(m.states) + " states";
  };
  pass &= ReportTarget("memory-growth-KiB", beyondKiB, kGrowthShare * static_cast<double>(first.heap) / 1024.0,
                       "match start " + moment(first) + "; " + moment(second));
  return pass ? 0 : 2;
}
