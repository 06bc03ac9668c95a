#!/usr/bin/env bash
# Measures the performance targets and prints each figure and whether it meets its target.
#
#   bash scripts/bench.sh            # every target
#   bash scripts/bench.sh deck save  # some of them: rounds, deck, save, start-up, memory
#
# Builds the benchmarks in build/bench (release with debug info, no tests; KELO_BENCH_BUILD
# moves it). Every figure is a ratio or a count measured within one run, so a busy machine
# shifts both sides of it alike; the deck figure is an instruction count under callgrind,
# which does not depend on the machine's load at all. Exits 1 when a target is missed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELO_BENCH_BUILD:-$root/build/bench}"
wanted=("$@")
if [ ${#wanted[@]} -eq 0 ]; then wanted=(rounds deck save start-up memory); fi

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target round_cost_bench deck_rounds_bench persistence_bench memory_bench

bench="$build/bench"
results="$(mktemp)"
trap 'rm -rf "$results" "${scratch:-}"' EXIT

has() {
  local w
  for w in "${wanted[@]}"; do [ "$w" = "$1" ] && return 0; done
  return 1
}

# Runs a benchmark, shows its output, keeps its target lines.
run() {
  local status=0
  "$@" | tee -a "$results" || status=$?
  # 2 means "ran, missed a target": the line says which; anything else is a failure to run.
  if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
    echo "target $(basename "$1"): did not run (exit $status) FAIL" >>"$results"
  fi
}

if has rounds; then
  echo "== flat rounds: median PlayRound at round 10,000 over round 100"
  run "$bench/round_cost_bench" --benchmark_counters_tabular=true
fi

if has deck; then
  echo "== deck rules at scale: instructions per deck rule and round (callgrind)"
  scratch="$(mktemp -d)"
  count() {
    valgrind --tool=callgrind --callgrind-out-file="$scratch/callgrind.$1" "$bench/deck_rounds_bench" "$1" \
      >"$scratch/out.$1" 2>"$scratch/err.$1"
    awk '/^summary:/ { print $2 }' "$scratch/callgrind.$1"
  }
  played="$(count 100)"
  none="$(count 0)"
  cat "$scratch/out.100"
  awk -v a="$played" -v b="$none" 'BEGIN {
    per = (a - b) / (100 * 10000)
    printf "target deck-instructions-per-rule: %.3f (limit 400.000) %s  [100 rounds: %d, none: %d instructions]\n",
           per, per <= 400 ? "PASS" : "FAIL", a, b
  }' | tee -a "$results"
fi

if has save || has start-up; then
  echo "== saves and start-up against the cipher and the disk"
  filter=""
  if has save && ! has start-up; then filter="--benchmark_filter=BM_SaveGameState"; fi
  if has start-up && ! has save; then filter="--benchmark_filter=BM_InitGameCore"; fi
  run "$bench/persistence_bench" ${filter:+"$filter"}
fi

if has memory; then
  echo "== memory of a 10,000-round match"
  run "$bench/memory_bench"
fi

echo
echo "== summary"
grep '^target ' "$results" | sed 's/^target //'
if grep -q '^target .* FAIL' "$results"; then exit 1; fi
