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
// ends after maxRounds answers, when it is stuck, or when a round leaves no card on the
// table (noTableCard: a fault of the configuration, as the screen would have nothing to
// show).
//
// Careers: a player does not meet the game once. Matches are played in careers of
// consecutive matches on one engine, as on a phone: a gameover restarts the match in the
// same engine, so the past history (earlier matches' accomplishments, seen characters,
// attempts, TotalMatches) carries over, and content that needs an earlier match can be
// reached. Career c of a run seeded S in careers of K holds matches cK .. cK + K - 1; it
// plays with the shared generators seeded as `kelo-tool run --seed <MatchSeed(S, cK)>`
// seeds them and its policy generator from the same number, and its matches follow one
// another on those generators. A match that does not end by gameover leaves its engine in
// the middle of a match; the career's remaining matches then start a new career on a
// fresh engine, seeded by the first of them (MatchSeed of its index).
//
// Repeatability: the results depend only on the run seed, the career length and the
// configuration, whatever the careers played before in the process; careers are
// independent and may be played in any order or process. With careers of one match,
// match i is exactly `kelo-tool run --seed <S + 2i>`.
//
// Thread: the shared generators are global, so one simulator plays at a time per
// process (simulation_runner.h plays in parallel in child processes).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// The indicators whose course a match records: the three forces and the law.
inline constexpr std::array<std::string_view, 4> kForces{"ex", "an", "ai", "law"};

struct MatchResult {
  enum class End { Gameover, MaxRounds, Stuck, NoTableCard };

  int index = 0;
  End end = End::Gameover;
  // The card answered last (Gameover, NoTableCard) or the one that could not be (Stuck).
  std::string endCard;
  int rounds = 0;       // answers given
  int days = 0;         // the match's days
  int act = 0;          // the highest act reached
  // Reboots by reason (the path below "Log.Reboot", joined by ":"), in log order.
  std::vector<std::pair<std::string, int>> reboots;
  std::vector<std::string> dealt;         // cards shown, each once, in order of first showing
  std::vector<int> dealtTimes;            // parallel to dealt: how many rounds showed it
  std::vector<std::string> missions;      // accomplished at some time in the match
  std::vector<int> missionRounds;         // parallel: the answers given when first seen accomplished
  std::vector<std::string> achievements;  // likewise
  std::vector<int> achievementRounds;     // likewise
  // The rates of kForces when the match began and after each answer that did not end it:
  // forces[k] is the state after k answers (0 for an indicator the configuration lacks).
  std::vector<std::array<int, 4>> forces;
  QuizOutcomes quiz;
};

// Lossless JSON form, for passing results between processes.
ZeltUtility::Json MatchToJson(const MatchResult& result);
// Expects a MatchToJson object; throws nlohmann's exceptions otherwise.
MatchResult MatchFromJson(const ZeltUtility::Json& json);
// "gameover", "maxRounds", "stuck", "noTableCard".
std::string_view EndName(MatchResult::End end);

// The number that seeds a career (or a match played alone) whose first match is `index`
// of a run seeded `seed` (see above).
uint64_t MatchSeed(uint64_t seed, int index);

class MatchSimulator {
 public:
  // Expects the merged configuration documents; the factory reads them again for each
  // career, which starts from a fresh engine.
  MatchSimulator(const ZeltUtility::Json& merged, SimulationPolicy policy, int maxRounds);
  ~MatchSimulator();
  MatchSimulator(const MatchSimulator&) = delete;
  MatchSimulator& operator=(const MatchSimulator&) = delete;

  // Plays career `career` of a run seeded `seed` in careers of `careerLength` matches:
  // `count` matches (1..careerLength; fewer for the last career of a run), indexed from
  // career * careerLength. `done` receives each result as its match ends, in index order.
  // Failures of the configuration or of rules propagate; the matches reported before are
  // complete.
  void PlayCareer(int career, int careerLength, int count, uint64_t seed,
                  const std::function<void(MatchResult)>& done);

  // Match `index` of a run seeded `seed`, played alone on a fresh engine (a career of one).
  MatchResult Play(int index, uint64_t seed);

 private:
  struct Career;
  // Plays one match on the career's engine, from its current table card.
  MatchResult PlayMatch(Career& career, int index);
  std::unique_ptr<ZeltCardKeloGame::KeloJsonFactory> factory_;
  SimulationPolicy policy_;
  int maxRounds_;
};

}  // namespace KeloTool
