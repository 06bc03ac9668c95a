#!/usr/bin/env bash
# The balance report of the shipped game: 1,000 simulated matches of each policy into one
# folder (default build/balance-report), and, with --screenshot FILE, a picture of its page
# taken by headless Chromium (the one in the README: docs/report/balance.png).
#   bash tools/report/balance-report.sh [--matches N] [--jobs J] [--out DIR] [--screenshot FILE]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
matches=1000 jobs=4 out="$root/build/balance-report" screenshot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --matches) matches="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --screenshot) screenshot="$2"; shift 2 ;;
    *) echo "usage: $0 [--matches N] [--jobs J] [--out DIR] [--screenshot FILE]" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
out="$(realpath "$out")"
tool="$root/build/default/apps/kelo-tool/kelo-tool"
[ -x "$tool" ] || { echo "build kelo-tool first: cmake --build --preset default --target kelo-tool" >&2; exit 1; }
configs=()
for doc in base common act0 act1 act2 act3; do configs+=("$root/content/config/$doc.json"); done
for policy in random cautious; do
  "$tool" simulate "${configs[@]}" --matches "$matches" --policy "$policy" --seed 1 --jobs "$jobs" --report "$out" \
    > /dev/null  # the text report is DIR/<policy>/summary.txt
done
echo "report: $out/index.html"
if [ -n "$screenshot" ]; then
  profile="$(mktemp -d)"
  trap 'rm -rf "$profile"' EXIT
  sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # Chromium will not run as root with its sandbox
  chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
    --disable-sync --hide-scrollbars --user-data-dir="$profile" "${sandbox[@]}" --window-size=1440,2200 \
    --screenshot="$(realpath -m "$screenshot")" "file://$out/index.html" 2>/dev/null
  echo "screenshot: $screenshot"
fi
