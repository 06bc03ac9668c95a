// Plays the matches of a simulation run, in this process or spread over child processes.
//
// Matches are played in careers (simulation.h). The engine's shared generators are global
// to a process, so parallel careers need processes of their own: with jobs > 1 the process
// forks that many workers (POSIX only), worker w plays careers w, w + jobs, ... and sends
// each match's result back through a pipe as one JSON line. Careers are independent, so
// the results are the same for any number of jobs.
//
// Contract: call from a single-threaded process (fork copies only the calling thread).
// The workers never return into the caller: they end with _exit, so nothing of the
// parent (buffered output, exit handlers) runs twice.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "reflect/reflect.h"
#include "simulation.h"

namespace KeloTool {

struct SimulationRun {
  SimulationPolicy policy = SimulationPolicy::Random;
  uint64_t seed = 0;
  int matches = 0;
  int maxRounds = 0;
  int jobs = 1;
  int career = 1;  // matches per career, at least 1
};

// The results of matches 0..matches-1 in index order. `progress` (optional) is called in
// the calling process with the number of matches done after each one. When matches fail,
// the lowest-numbered failure is a std::runtime_error naming that match and how to replay
// it ("match 12 (run --seed 25): ..." for the first match of a career, "match 13 (match 2
// of the career of run --seed 25): ..." for a later one), whatever the number of jobs;
// workers are stopped as soon as they can no longer fail lower.
std::vector<MatchResult> RunMatches(const ZeltUtility::Json& merged, const SimulationRun& run,
                                    const std::function<void(int done)>& progress = {});

}  // namespace KeloTool
