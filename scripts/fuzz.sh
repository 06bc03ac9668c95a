#!/usr/bin/env bash
# Builds the "fuzz" preset (clang, libFuzzer, address and undefined sanitizers) and runs every
# fuzz target for SECONDS each (default 30), all at once, on its corpus. Exits non-zero on any
# finding: a crash, a sanitizer report, a hang past the time limit, memory past the limit.
#   scripts/fuzz.sh [SECONDS]
# Long runs (README): scripts/fuzz.sh 1800   — half an hour per target, in parallel.
#
# Corpora: fuzz/corpus/<target>/ holds the committed seeds (read only here); the seeds are also
# made afresh from the current code by fuzz_make_seeds into build/fuzz/seeds/, and what the
# fuzzer learns goes to build/fuzz/corpus/<target>/, kept between runs. Findings are written to
# fuzz/findings/ (not committed) with the target's name as prefix; replay one with
#   build/fuzz/fuzz/<target> fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

targets=(fuzz_json_factory fuzz_graph_reader fuzz_save_file fuzz_translations fuzz_preferences
         fuzz_content_databases)
build=build/fuzz

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_all

"$build/fuzz/fuzz_make_seeds" "$build/seeds" >/dev/null
mkdir -p fuzz/findings

# Per input: a hang past 30 s, or more than 2 GB, is a finding (an explosion on a crafted graph or
# configuration, or an allocation far beyond the input). Every input takes milliseconds, so 30 s
# only spares a heavily loaded machine a false timeout. The loggers of the code under
# test write to the standard streams, which are closed (-close_fd_mask=3); libFuzzer's own
# report and the sanitizers' still go to the log.
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=2048
           -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="fuzz/findings/$target-")
  if [ "$target" = fuzz_json_factory ]; then options+=(-dict="$build/seeds/fuzz_json_factory.dict"); fi
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/fuzz/$target" "${options[@]}" "$corpus" "fuzz/corpus/$target" "$build/seeds/$target" \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || true)
    echo "$target: ok, ${runs:-?} executions in ${seconds}s"
  else
    status=1
    echo "$target: FINDING (log: $build/$target.log)"
    grep -E 'ERROR:|SUMMARY:|Test unit written' "$build/$target.log" | head -5 | sed 's/^/  /'
  fi
done
exit "$status"
