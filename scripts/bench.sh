#!/usr/bin/env bash
# Measures the performance targets and prints each figure and whether it meets its target.
#
#   bash scripts/bench.sh            # every target
#   bash scripts/bench.sh deck save  # some of them: rounds, deck, save, start-up, memory,
#                                    # screens, ui-frame, window-start
#
# Builds the benchmarks in build/bench (release with debug info, no tests; KELO_BENCH_BUILD
# moves it). Every figure is a ratio or a count measured within one run, so a busy machine
# shifts both sides of it alike; the deck figure is an instruction count under callgrind,
# which does not depend on the machine's load at all. Exits 1 when a target is missed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELO_BENCH_BUILD:-$root/build/bench}"
wanted=("$@")
if [ ${#wanted[@]} -eq 0 ]; then wanted=(rounds deck save start-up memory screens ui-frame window-start); fi

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target round_cost_bench deck_rounds_bench persistence_bench memory_bench \
  screen_bench platform_bench empty_window kelo kelo_config_asset

bench="$build/bench"
results="$(mktemp)"
trap 'rm -rf "$results" "${scratch:-}" "${start_dir:-}"' EXIT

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

if has screens; then
  echo "== the game's screens: held-card frame, answer hitch, memory (scripted game, 1080 x 1920, software)"
  run "$bench/screen_bench"
fi

if has ui-frame; then
  echo "== one frame of 200 UI elements"
  run "$bench/platform_bench" --benchmark_filter=BM_UpdateAndDraw200UiElements
fi

if has window-start; then
  echo "== the game's start to the loading screen's first frame, against an empty SDL program"
  start_dir="$(mktemp -d)"
  # Wall microseconds of one run of the command.
  started() {
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
  }
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  : >"$start_dir/game"
  : >"$start_dir/empty"
  # Alternated, so that a busy moment of the machine falls on both.
  for _ in $(seq 15); do
    SDL_VIDEODRIVER=offscreen started "$bench/empty_window" >>"$start_dir/empty"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KELO_DATA_DIR="$start_dir/data" KELO_CONFIG_DIR="$start_dir/config" \
      started "$build/apps/kelo/kelo" --frames 1 >>"$start_dir/game"
  done
  game_us=$(median <"$start_dir/game")
  empty_us=$(median <"$start_dir/empty")
  awk -v g="$game_us" -v e="$empty_us" 'BEGIN {
    r = g / e
    printf "target window-start-ratio: %.3f (limit 2.000) %s  [game %.1f ms, empty SDL program %.1f ms, medians of 15]\n",
           r, r <= 2 ? "PASS" : "FAIL", g / 1000, e / 1000
  }' | tee -a "$results"
fi

echo
echo "== summary"
grep '^target ' "$results" | sed 's/^target //'
if grep -q '^target .* FAIL' "$results"; then exit 1; fi
