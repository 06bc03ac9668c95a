// Headless play of whole matches, for balancing a configuration: a player policy answers
// every card the way the presentation lets a player answer it, from a fresh engine to the
// match's gameover, and what happened on the way is recorded.
//
// How cards are answered, as on screen:
//  - a reboot or game-over card (tag "reboot" or "gameover") with "0", as the death
//    screen does;
//  - a dice card (tag "dice") by a die: a uniform draw of positions 0 to 5, sending the
//    response at that position of the display order for 0 to 3 and "4" or "5" beyond;
//  - any other card by the policy, choosing among the responses at positions 0 to 3 of
//    the display order that are not blocked. A card that leaves no such response stops
//    the match ("stuck").
// Policies:
//  - random: any allowed response, uniformly;
//  - cautious: the response whose round leaves the watched indicators furthest from the
//    ends of their ranges (the smallest distance, as a share of the range, is the
//    largest; then the largest sum; ties drawn at random). Each response is played on the
//    engine from the same snapshot (simulation_snapshot.h: the state tree copied, the
//    rules' own data put back, the shared generators rewound), and the chosen one is then
//    played again from it, which repeats its trial exactly. A round that ends the match
//    counts as the worst outcome. The watched indicators are those whose
//    ends request reboot cards (HandleIndicatorsBalanceRule), or every indicator with a
//    bounded range when no such rule exists.
// The policy's own draws come from a generator of its own, so that the engine draws from
// the shared generators exactly as in play.
//
// A match ends when a gameover restarts the engine: the past history's TotalMatches
// grows during a round (without a past history, the round counter going back). It also
// ends after maxRounds answers, or when it is stuck.
//
// Repeatability: match i of a run seeded S plays with the shared generators seeded as
// `kelo-tool run --seed <S + 2i>` seeds them, and its policy generator from the same
// number, whatever the matches played before it in the process; so matches are
// independent and may be played in any order or process.
//
// Thread: the shared generators are global, so one simulator plays at a time per
// process (simulation_runner.h plays in parallel in child processes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reflect/reflect.h"

namespace ZeltCardKeloGame {
class KeloJsonFactory;
}

namespace KeloTool {

enum class SimulationPolicy { Random, Cautious };

struct QuizOutcomes {
  int started = 0;
  int passed = 0;     // completed without a wrong answer
  int failed = 0;     // completed with a wrong answer
  int abandoned = 0;  // ended before completion (a reboot, no question left)
  int unfinished = 0; // still running when the match ended
};

struct MatchResult {
  enum class End { Gameover, MaxRounds, Stuck };

  int index = 0;
  End end = End::Gameover;
  std::string endCard;  // the card answered last (Gameover) or the one that could not be (Stuck)
  int rounds = 0;       // answers given
  int days = 0;         // the match's days
  int act = 0;          // the highest act reached
  // Reboots by reason (the path below "Log.Reboot", joined by ":"), in log order.
  std::vector<std::pair<std::string, int>> reboots;
  std::vector<std::string> dealt;         // cards shown, each once, in order of first showing
  std::vector<std::string> missions;      // accomplished at some time in the match
  std::vector<std::string> achievements;  // likewise
  QuizOutcomes quiz;
};

// Lossless JSON form, for passing results between processes.
ZeltUtility::Json MatchToJson(const MatchResult& result);
// Expects a MatchToJson object; throws nlohmann's exceptions otherwise.
MatchResult MatchFromJson(const ZeltUtility::Json& json);
std::string_view EndName(MatchResult::End end);  // "gameover", "maxRounds", "stuck"

// The number that seeds match `index` of a run seeded `seed` (see above).
uint64_t MatchSeed(uint64_t seed, int index);

class MatchSimulator {
 public:
  // Expects the merged configuration documents; the factory reads them again for each
  // match, which starts from a fresh engine.
  MatchSimulator(const ZeltUtility::Json& merged, SimulationPolicy policy, int maxRounds);
  ~MatchSimulator();
  MatchSimulator(const MatchSimulator&) = delete;
  MatchSimulator& operator=(const MatchSimulator&) = delete;

  // Plays match `index` of a run seeded `seed`. Failures of the configuration or of
  // rules propagate.
  MatchResult Play(int index, uint64_t seed);

 private:
  struct Match;
  std::unique_ptr<ZeltCardKeloGame::KeloJsonFactory> factory_;
  SimulationPolicy policy_;
  int maxRounds_;
};

}  // namespace KeloTool
