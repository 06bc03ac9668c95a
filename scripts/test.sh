#!/usr/bin/env bash
# Set-up, build and the whole test suite in one command.
#   scripts/test.sh [--build-only] [PRESET]
#   PRESET: default (release with debug info), debug, asan; ci is the default build as CI
#   makes it (line tables only, no benchmarks). --build-only stops after the build.
# The long forms of the long runs are left to `ctest --preset asan-long` (README, CI).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
preset="${1:-default}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
if [ "$build_only" = true ]; then exit 0; fi
ctest --preset "$preset"
