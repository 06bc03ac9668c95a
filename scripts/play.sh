#!/usr/bin/env bash
# Set-up, build and play Kelo in this terminal (answers by key; x quits, the match is saved).
#   scripts/play.sh [kelo-tool play options, e.g. --lang it]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kelo-tool kelo_config_asset kelo
# The game's errors (a start that fails, a damaged table) stay on the terminal; its information
# and warnings appear only with --verbose.
exec build/default/apps/kelo-tool/kelo-tool play "$@"
