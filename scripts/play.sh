#!/usr/bin/env bash
# Set-up, build and play.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kelo-tool
exec build/default/apps/kelo-tool/kelo-tool "${@:---help}"
