#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: when all of them are
# present it does nothing (no apt-get update, no network).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  ccache lld  # the build uses them when present: a compiler cache, a faster linker
  g++ clang clang-14 libclang-rt-14-dev llvm  # clang 14, libFuzzer and llvm-symbolizer: scripts/fuzz.sh
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev libspdlog-dev libfmt-dev libcli11-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-dejavu-core fonts-lato  # Lato: the game's type (content/scenes/STYLE.md)
  valgrind clang-format openssl
  sox  # for measuring the synthesised clips by hand (sox FILE -n stats); the build never runs it
  gnuplot-nox  # the charts of the balance report (kelo-tool simulate --report)
  chromium     # its test opens the report headless (skipped when absent)
  gettext      # msgfmt: a test checks that gettext reads the exported PO files (skipped when absent)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
