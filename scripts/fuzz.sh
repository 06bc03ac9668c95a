#!/usr/bin/env bash
# Builds the "fuzz" preset (clang, libFuzzer, address and undefined sanitizers) and runs every
# fuzz target for SECONDS each (default 30) on its corpus. Exits non-zero on any finding: a
# crash, a sanitizer report, a hang past the time limit, memory past the limit.
#   scripts/fuzz.sh [-b] [-j JOBS] [-r RUNS] [SECONDS]
#   -b       build the targets and their seeds only (CI times the build apart from the runs).
#   -j JOBS  targets run at once (default: the number of cores, so all of them on a large
#            machine); CI runs two at a time on its two cores.
#   -r RUNS  also stop each target after RUNS executions (whichever comes first).
# Long runs (README): scripts/fuzz.sh -j 6 -r 1000000 7200   — a million executions per target.
#
# Corpora: fuzz/corpus/<target>/ holds the committed seeds (read only here); the seeds are also
# made afresh from the current code by fuzz_make_seeds into build/fuzz/seeds/, and what the
# fuzzer learns goes to build/fuzz/corpus/<target>/, kept between runs. Findings are written to
# fuzz/findings/ (not committed) with the target's name as prefix; replay one with
#   build/fuzz/fuzz/<target> fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [-b] [-j JOBS] [-r RUNS] [SECONDS]" >&2
  exit 2
}
jobs="$(nproc)"
runs=0
build_only=false
while getopts "bj:r:" option; do
  case "$option" in
    b) build_only=true ;;
    j) jobs="$OPTARG" ;;
    r) runs="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
seconds="${1:-30}"
for number in "$seconds" "$jobs"; do
  if ! [[ "$number" =~ ^[0-9]+$ ]] || [ "$number" -lt 1 ]; then usage; fi
done
if ! [[ "$runs" =~ ^[0-9]+$ ]]; then usage; fi

targets=(fuzz_json_factory fuzz_graph_reader fuzz_save_file fuzz_translations fuzz_preferences
         fuzz_content_databases)
build=build/fuzz

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_all

"$build/fuzz/fuzz_make_seeds" "$build/seeds" >/dev/null
if [ "$build_only" = true ]; then exit 0; fi
mkdir -p fuzz/findings

# Per input: a hang past 30 s, or more than 2 GB, is a finding (an explosion on a crafted graph or
# configuration, or an allocation far beyond the input). Every input takes milliseconds, so 30 s
# only spares a heavily loaded machine a false timeout. The loggers of the code under
# test write to the standard streams, which are closed (-close_fd_mask=3); libFuzzer's own
# report and the sanitizers' still go to the log.
# Each target records its exit status and its wall time beside its log; at most JOBS run at
# once.
run_target() {
  local target="$1" corpus="$build/corpus/$1" started status
  mkdir -p "$corpus"
  local options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=2048
                 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="fuzz/findings/$target-")
  if [ "$runs" -gt 0 ]; then options+=(-runs="$runs"); fi
  if [ "$target" = fuzz_json_factory ]; then options+=(-dict="$build/seeds/fuzz_json_factory.dict"); fi
  # The JSON readers must meet documents deep enough to run a recursive walk out of stack
  # (100,000 levels: 200 KB of brackets), as the deep seeds are.
  case "$target" in
    fuzz_json_factory | fuzz_translations | fuzz_preferences | fuzz_content_databases)
      options+=(-max_len=262144) ;;
  esac
  started=$(date +%s)
  if ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/fuzz/$target" "${options[@]}" "$corpus" "fuzz/corpus/$target" "$build/seeds/$target" \
    >"$build/$target.log" 2>&1; then
    status=0
  else
    status=$?
  fi
  echo "$status $(($(date +%s) - started))" >"$build/$target.status"
}

for target in "${targets[@]}"; do
  rm -f "$build/$target.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  read -r code took <"$build/$target.status" || code=1
  log="$build/$target.log"
  if [ "$code" = 0 ]; then
    executed=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    echo "$target: ok, ${executed:-?} executions in ${took}s, coverage ${coverage:-?}"
  else
    status=1
    echo "$target: FINDING (log: $log)"
    grep -E 'ERROR:|SUMMARY:|Test unit written' "$log" | head -5 | sed 's/^/  /'
  fi
done
exit "$status"
