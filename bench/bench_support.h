// What the match benchmarks share: the shipped configuration, the scripted player, seeded
// generators, engine snapshots that can be replayed, medians, and the target report.
//
// The scripted player is the one of the golden long-match test (src/game/
// long_match_golden_test.cpp): among the table card's open responses, sorted as text, the
// one at position round % count. Every run seeds both shared generators, so a benchmark
// plays the same match every time and two measurements in one run see the same rounds.
//
// Each benchmark prints one line per target through ReportTarget:
//   target <name>: <figure> (limit <limit>) PASS|FAIL
// and figures without a limit through ReportFigure.
// which scripts/bench.sh collects. Thread: main thread only.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/card_dealer.h"
#include "engine/random.h"
#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/shipped_match_support.h"

namespace KeloBench {

using ZeltCardKeloGame::KeloGameService;
using Clock = std::chrono::steady_clock;

inline std::filesystem::path SourceDir() {
  if (const char* root = std::getenv("KELO_SOURCE_DIR"); root && *root) return root;
  return KELO_BENCH_SOURCE_DIR;
}

// content/config/{base,common,act0,act1,act2,act3}.json merged in that order.
inline ZeltUtility::Json ShippedConfiguration() { return ZeltCardKeloGame::ShippedConfiguration(SourceDir()); }

inline void SeedShared(uint64_t seed) {
  ZeltCardKeloGame::KeloGameRule::Rand().Seed(seed);
  ZeltCardKeloGame::KeloGameState::Rand().Seed(seed + 1);
}

inline std::string TableCard(KeloGameService& service) { return service.GameState()->CardTable()->TableCard; }

// The scripted player's answer to the table card in `round`.
inline std::string Answer(KeloGameService& service, int round) { return ZeltCardKeloGame::ScriptedAnswer(service, round); }

// One scripted round (the answer is chosen outside the returned time): the microseconds
// that CatchResponse took.
inline double PlayTimedRound(KeloGameService& service, int round) {
  const std::string card = TableCard(service);
  const std::string answer = Answer(service, round);
  const auto start = Clock::now();
  service.CatchResponse(card, answer);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The whole engine between two rounds: the persisted dealer graph (rules, real and
// prediction trees, pool) and both shared generators. Restoring it yields an engine that
// plays the following rounds exactly as the original did.
struct EngineSnapshot {
  std::string graph;
  ZeltCardGameEngine::Random::State ruleRand{}, stateRand{};
  int round = 0;  // the next round to play

  static EngineSnapshot Take(KeloGameService& service, int nextRound) {
    return {ZeltCardKeloGame::SerializeCardDealer(*service.GetCardDealer()),
            ZeltCardKeloGame::KeloGameRule::Rand().GetState(), ZeltCardKeloGame::KeloGameState::Rand().GetState(),
            nextRound};
  }
  std::unique_ptr<KeloGameService> Restore() const {
    ZeltCardKeloGame::KeloBinaryFactory factory(graph);
    auto service = std::make_unique<KeloGameService>(factory, nullptr);
    ZeltCardKeloGame::KeloGameRule::Rand().SetState(ruleRand);
    ZeltCardKeloGame::KeloGameState::Rand().SetState(stateRand);
    return service;
  }
};

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints the target line that scripts/bench.sh collects; returns whether it passed.
inline bool ReportTarget(const std::string& name, double figure, double limit, const std::string& detail) {
  const bool pass = figure <= limit;
  std::printf("target %s: %.3f (limit %.3f) %s  [%s]\n", name.c_str(), figure, limit, pass ? "PASS" : "FAIL",
              detail.c_str());
  std::fflush(stdout);
  return pass;
}

// Prints a figure that has no limit, in the same form, for scripts/bench.sh to show.
inline void ReportFigure(const std::string& name, double figure, const std::string& detail) {
  std::printf("target %s: %.3f (no limit, for information)  [%s]\n", name.c_str(), figure, detail.c_str());
  std::fflush(stdout);
}

}  // namespace KeloBench
