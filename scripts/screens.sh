#!/usr/bin/env bash
# Writes the README's screenshots into docs/screens/ (360 x 640 PNGs) by playing the scripts
# content/scripts/screens*.json headless:
#   screens.json         the loading screen, a card at rest and pulled towards each corner
#   screens_dice.json    a die rolled, from a save whose table card is a dice card
#   screens_deaths.json  the reboot panel and the game-over statistics, from a save one answer
#                        before the last reboot of a match
#   screens_board*.json  the indicator board at rest, with a preview, with a fading effect
#   screens_city.json    the bar on the card screen, the law screen's city at each law level
#   screens_roadmap.json the roadmap with three milestones, from a save in the third act
# The two saves are made by the terminal game (kelo-tool play) answering every card at the
# upper left with a fixed seed, stopped where its transcript shows the card wanted.
#   bash scripts/screens.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kelo kelo-tool kelo_config_asset >/dev/null
kelo=build/default/apps/kelo/kelo
tool=build/default/apps/kelo-tool/kelo-tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
seed=5
keys=$(printf '1,%.0s' $(seq 400))

# The number of answers the terminal game gives before the line matching $1 (the prompts of
# cards, dice and panels all count).
answers_before() {
  "$tool" play --data-dir "$work/probe" --config-dir "$work/probe-cfg" --seed "$seed" \
    --lang en --answers "$keys" 2>/dev/null |
    awk -v pattern="$1" '$0 ~ pattern { print n; exit } /(Answer|Roll the die|Go on) \(/ { n++ }' ||
    true  # awk leaves at the first match, and the game then dies of the closed pipe
}

# A data folder in $1 holding the match after $2 answers.
prepare() {
  local keys_now
  keys_now=$(printf '1,%.0s' $(seq "$2"))
  "$tool" play --data-dir "$1" --config-dir "$1-cfg" --seed "$seed" --lang en \
    --answers "${keys_now%,}" >/dev/null 2>&1
}

play() {  # script, data folder
  "$kelo" --script "content/scripts/$1" --data-dir "$2" --config-dir "$2-cfg" --lang en \
    --seed "$seed" --headless --no-audio --width 360 --height 640 --report "$work/$1.report"
}

mkdir -p docs/screens
play screens.json "$work/fresh"

dice=$(answers_before 'Roll the die \(')
prepare "$work/dice" "$dice"
play screens_dice.json "$work/dice"

# 90 answers at the upper left with this seed leave the match one upper-left answer before
# its last reboot, which the game over follows (as in the CI run of the deaths).
prepare "$work/deaths" 90
play screens_deaths.json "$work/deaths"

# The indicator board: at rest with a protected force (seed 5, 31 answers), a held response
# at prediction level 2 (seed 4, 26 answers: the oracle read twice), and an effect icon
# fading with 3 rounds left (seed 5, 24 answers: Exchange frozen).
board_prepare() {  # folder, seed, answers
  local keys_now
  keys_now=$(printf '1,%.0s' $(seq "$3"))
  "$tool" play --data-dir "$1" --config-dir "$1-cfg" --seed "$2" --lang en \
    --answers "${keys_now%,}" >/dev/null 2>&1
}
board_prepare "$work/board" 5 31
play screens_board.json "$work/board"
board_prepare "$work/board_preview" 4 26
play screens_board_preview.json "$work/board_preview"
board_prepare "$work/board_fading" 5 24
play screens_board_fading.json "$work/board_fading"
# The bar on the card screen, and the law screen's city at each law level (screens_city.json,
# its city shot named per level): saves of the terminal game answering every card at the upper
# left with seed 1, stopped where the law has that level (the answers before each: 135 -> -2,
# 132 -> -1, none -> 0, 32 -> 1, 55 -> 2).
for city in "-2:135" "-1:132" "0:0" "1:32" "2:55"; do
  level=${city%%:*} count=${city##*:}
  if [ "$count" -gt 0 ]; then
    keys_now=$(printf '1,%.0s' $(seq "$count"))
    "$tool" play --data-dir "$work/city$level" --config-dir "$work/city$level-cfg" --seed 1 \
      --lang en --answers "${keys_now%,}" >/dev/null 2>&1
  fi
  bar_shot="$work/bar.png"
  [ "$level" = 0 ] && bar_shot=docs/screens/bar.png
  sed "s#docs/screens/city_LEVEL.png#docs/screens/city_$level.png#; s#docs/screens/bar.png#$bar_shot#" \
    content/scripts/screens_city.json >"$work/screens_city_$level.json"
  "$kelo" --script "$work/screens_city_$level.json" --data-dir "$work/city$level" \
    --config-dir "$work/city$level-cfg" --lang en --seed 1 --headless --no-audio --width 360 \
    --height 640 --report "$work/screens_city_$level.report"
done
# The menu over a fresh match, its language panel switched to Italian by its own row, and the
# restart's confirmation (screens_menu.json).
play screens_menu.json "$work/menu"
# The debug panel over the first card, opened from the menu, a card's identifier being typed.
play screens_debug.json "$work/debug"
# The roadmap with three milestones: answering upper right, upper left, lower right in turn,
# 150 answers with this seed reach act 2; the script opens the roadmap from the bar's button.
roadmap_keys=$(printf '2,1,3,%.0s' $(seq 50))
"$tool" play --data-dir "$work/roadmap" --config-dir "$work/roadmap-cfg" --seed "$seed" --lang en \
  --answers "${roadmap_keys%,}" >/dev/null 2>&1
play screens_roadmap.json "$work/roadmap"

if command -v optipng >/dev/null; then optipng -quiet -o5 docs/screens/*.png; fi
ls -l docs/screens

# The achievements screen after the game over of the same save: the badges with a fresh one, the
# stamps with the first match's characters in the past and the new ones fresh, a character's
# info panel.
prepare "$work/badges" 90
play screens_badges.json "$work/badges"
if command -v optipng >/dev/null; then optipng -quiet -o5 docs/screens/badges.png docs/screens/stamps.png docs/screens/stamp_info.png; fi
