// The report of a simulation run: the distribution of match lengths (rounds and years:
// median, quartiles, minimum, maximum), how matches ended (and on which card the stuck
// ones, and after which answer the rounds that left no table card), reboots by reason, gameovers
// by card, the acts reached, the share of cards ever dealt (and which never were), how
// many matches accomplished each mission and achievement (and which none did), and the
// quizzes' outcomes.
//
// Summarise builds it as one JSON object, which is what `simulate --json` prints;
// WriteReport prints the same object for a person. Quartiles interpolate linearly between
// the order statistics; a share is a fraction of the matches (or of the cards).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "reflect/reflect.h"
#include "simulation.h"

namespace KeloTool {

struct SimulationSetup {
  SimulationPolicy policy = SimulationPolicy::Random;
  uint64_t seed = 0;
  int career = 1;  // matches per career
  int maxRounds = 0;
  std::vector<std::string> cards;         // the pool's card IDs, in pool order
  std::vector<std::string> missions;      // those the configuration names, in its order
  std::vector<std::string> achievements;  // likewise
  int lastAct = 0;                        // the highest act the configuration names
};

// Expects the results of matches 0..n-1 in index order.
ZeltUtility::Json Summarise(const std::vector<MatchResult>& results, const SimulationSetup& setup);

void WriteReport(const ZeltUtility::Json& report, std::ostream& out);

// The matches of a report that show a fault of the configuration: those stuck on a card
// nobody can answer and those in which a round left no card on the table.
int FaultyMatches(const ZeltUtility::Json& report);

// The quantile q (0..1) of sorted values, interpolating linearly; 0 for no values.
double Quantile(const std::vector<double>& sorted, double q);

}  // namespace KeloTool
