#!/usr/bin/env bash
# Set-up, build and play Kelo: in a window when there is a display (DISPLAY or WAYLAND_DISPLAY
# set), otherwise in this terminal (answers by key; x quits, the match is saved).
#   scripts/play.sh [options of kelo, or of kelo-tool play in a terminal, e.g. --lang it]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kelo-tool kelo_config_asset kelo
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/default/apps/kelo/kelo "$@"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing in the terminal." >&2
# The game's errors (a start that fails, a damaged table) stay on the terminal; its information
# and warnings appear only with --verbose.
exec build/default/apps/kelo-tool/kelo-tool play "$@"
