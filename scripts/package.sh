#!/usr/bin/env bash
# The Debian package of the game, made by CPack from an installed tree of the build.
#   bash scripts/package.sh [PRESET]        build PRESET (default) and package it
#   bash scripts/package.sh --test [PRESET] package the build PRESET already made (nothing is
#                                           built), then check the package: unpacked into a
#                                           temporary root, its kelo prints its version, finds
#                                           the content under that root and plays a few answers
#                                           headless from there
# The package lands in build/PRESET/package/kelo_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
test_only=false
if [ "${1:-}" = --test ]; then
  test_only=true
  shift
fi
preset="${1:-default}"
build="build/$preset"

if [ "$test_only" = false ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" --target kelo kelo_config_asset
fi
if [ ! -x "$build/apps/kelo/kelo" ] || [ ! -f "$build/generated-assets/conf.txt" ]; then
  echo "package: no built game in $build (build the preset $preset first)" >&2
  exit 1
fi
# Only the game's files go in; CPack installs them into its own staging folder.
rm -rf "$build/package"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >cpack.log 2>&1) || {
  cat "$build/cpack.log" >&2
  echo "package: cpack failed" >&2
  exit 1
}
deb=$(ls "$build"/package/kelo_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
if [ "$test_only" = false ]; then exit 0; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: FAILED: $*" >&2
  exit 1
}
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libsdl2-2.0*) ;; *) fail "the package depends on no SDL2 library: '$depends'" ;; esac
case "$depends" in *fonts-lato*) ;; *) fail "the package does not depend on the game's type: '$depends'" ;; esac
files=$(dpkg-deb -c "$deb")
for file in usr/bin/kelo usr/share/kelo/content/scenes/build.json usr/share/kelo/generated-assets/conf.txt \
  usr/share/applications/kelo.desktop usr/share/icons/hicolor/scalable/apps/kelo.svg; do
  grep -q " \./$file\$" <<<"$files" || fail "the package holds no $file"
done
dpkg -x "$deb" "$work/root"
kelo="$work/root/usr/bin/kelo"
# Nothing may point the unpacked game at the source tree's content.
unset KELO_CONTENT_DIR KELO_GENERATED_DIR
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

version=$("$kelo" --version)
expected="kelo $(sed -n 's/^project(Kelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ "$version" = "$expected" ] || fail "--version printed '$version', not '$expected'"
"$kelo" --help | grep -qF "$work/root/usr/share/kelo/content" ||
  fail "the unpacked kelo does not take its content from $work/root/usr/share/kelo/content"

cat >"$work/steps.json" <<'STEPS'
[
  {"until": "scene:loading", "timeout": 5000},
  {"tap": "Canvas/Tap", "timeout": 15000},
  {"until": "card", "timeout": 20000},
  {"answer": 0},
  {"until": "card", "timeout": 20000},
  {"answer": 1, "swipe": true},
  {"until": "card", "timeout": 20000}
]
STEPS
(cd "$work" && "$kelo" --script steps.json --report report.json --width 270 --height 480 \
  --no-audio --seed 11 --lang en --data-dir data --config-dir config 2>run.log) ||
  { cat "$work/run.log" >&2; fail "the scripted run failed"; }
python3 - "$work/report.json" <<'CHECK' || fail "the scripted run's report"
import json, sys
report = json.load(open(sys.argv[1]))
assert report.get("result") == "ok", report.get("result")
answers = report.get("answers", [])
assert len(answers) >= 2, answers
CHECK
[ -n "$(ls "$work/data")" ] || fail "the scripted run saved nothing"
echo "package test: ok ($version; a scripted run played from the unpacked root)"
