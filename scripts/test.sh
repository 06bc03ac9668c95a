#!/usr/bin/env bash
# Set-up, build and the whole test suite in one command.
#   scripts/test.sh [PRESET]   PRESET: default (release with debug info), debug, asan
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
