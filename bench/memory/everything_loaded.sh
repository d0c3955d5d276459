#!/usr/bin/env bash
# Memory of the game with every sprite, the music and the effects loaded, next to a bare SDL2
# window (bench/startup/bare_window, software renderer), both in a window on a virtual X display
# (Xvfb). The game, played by its own script commands, claims its welcome gift, opens and closes
# every popup of the menu, plays a match (every cell of the board tapped twice, bottom row first,
# so groups pop, cats fall, and what the match brings comes as it comes), opens the pause menu and
# the item shop (when it is on offer), and stands on the game screen while /proc is read: resident
# (VmRSS), its peak (VmHWM) and private (RssAnon) memory. Sound plays into SDL's dummy device, so
# the music and the effects are decoded and mixed as on a machine with a sound card.
#   bash bench/memory/everything_loaded.sh [build folder] [rounds]   (defaults: build, 3)
# Prints the medians of the rounds, the game's interleaved with the bare window's, and the ratios.
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../support/virtual_display.sh
source "$here/../support/virtual_display.sh"
find_game_and_bare_window "$build"

start_scratch_display

mark="$work/mark.json"
{
  printf 'wait_idle\nwait 0.6\npress_if_shown buttonClaim\nwait 3.5\n'
  # Every popup of the menu; those not on offer yet (records, chest) are skipped.
  for pair in buttonSetting:buttonCloseSettings buttonShop:buttonCloseStore buttonSpin:buttonCloseSpin \
    buttonMyRecord:buttonCloseRecords buttonChest:buttonClose; do
    printf 'press_if_shown %s\nwait 1\npress_if_shown %s\nwait 1\n' "${pair%%:*}" "${pair##*:}"
  done
  printf 'press buttonNewGame\nexpect_scene MainGame\nwait_idle\n'
  for row in $(seq 0 9); do
    for col in $(seq 0 9); do
      printf 'tap_cell %s %s\ntap_cell %s %s\nwait_idle\n' "$col" "$row" "$col" "$row"
    done
  done
  printf 'press buttonMenu\nwait_idle\npress_if_shown buttonCloseAd\npress buttonCloseSettings\nwait 1\n'
  # A powerup with none left opens the item shop, once powerups are unlocked.
  printf 'press_if_shown powerupShuffle\nwait 1\npress_if_shown buttonCloseShop\nwait 1\n'
  printf 'dump %s\nwait 3\nquit\n' "$mark"
} > "$work/play.txt"

# "VmRSS VmHWM RssAnon" in KiB of a process.
figures() { awk '/^VmRSS/ {r = $2} /^VmHWM/ {h = $2} /^RssAnon/ {a = $2} END {print r, h, a}' "/proc/$1/status"; }

game_round() {
  rm -rf "$work/data" "$mark"
  SDL_AUDIODRIVER=dummy "$game" --seed 3 --data-dir "$work/data" --script "$work/play.txt" > "$work/game.log" 2>&1 &
  local pid=$!
  while [ ! -s "$mark" ] && kill -0 "$pid" 2> /dev/null; do sleep 0.05; done
  local read
  read=$(figures "$pid" 2> /dev/null || true)
  wait "$pid" || { echo "the game's script failed:" >&2; tail -5 "$work/game.log" >&2; exit 1; }
  echo "$read"
}

bare_round() {
  "$bare" software --hold 2 > /dev/null 2>&1 &
  local pid=$!
  sleep 1.5
  figures "$pid"
  wait "$pid" || true
}

for _ in $(seq "$rounds"); do
  game_round >> "$work/game.mem"
  bare_round >> "$work/bare.mem"
done

mib() { echo "$1 / 1024" | bc -l | xargs printf '%.1f'; }
printf '%-28s %9s %9s %9s\n' "" "RSS MiB" "peak MiB" "anon MiB"
for subject in bare game; do
  read -r rss hwm anon < <(paste <(cut -d' ' -f1 "$work/$subject.mem" | median) <(cut -d' ' -f2 "$work/$subject.mem" | median) \
    <(cut -d' ' -f3 "$work/$subject.mem" | median))
  printf '%-28s %9s %9s %9s\n' "$([ $subject = bare ] && echo "bare SDL2 window (software)" || echo "game, everything loaded")" \
    "$(mib "$rss")" "$(mib "$hwm")" "$(mib "$anon")"
  eval "${subject}_rss=$rss ${subject}_anon=$anon"
done
# shellcheck disable=SC2154
printf 'ratio to the bare window: resident %.2f, private %.2f\n' "$(echo "$game_rss / $bare_rss" | bc -l)" \
  "$(echo "$game_anon / $bare_anon" | bc -l)"
