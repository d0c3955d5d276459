#!/usr/bin/env bash
# Memory over many trips between the main menu and the game screen, in one long run of the game in
# a window on a virtual X display (Xvfb), played by the game's own script commands as a player
# plays: Continue on the menu, wait until the game screen has settled, open the pause menu, Main
# menu, wait until the menu has settled. Whatever may have opened on the way (the interstitial
# advert that comes with the pause menu now and then, a gift) is closed by its own button. After
# each trip's arrival on either screen the game writes a dump as a mark and stands still for a
# moment, while the resident (VmRSS) and private (RssAnon) memory are read from /proc.
#   bash bench/memory/menu_trips.sh [build folder] [trips] [every]   (defaults: build, 150, 25)
# Prints the figures of trip 1, of every `every`-th trip and of the last, then the growth of the
# last over the first; exits with 3 when the game screen's private memory grew by more than
# LIMIT % (default 5). TRIPS_LOG=FILE keeps every trip's figures (trip, screen, VmRSS and RssAnon
# in KiB); SMAPS_DIR=DIR keeps the game's /proc smaps on the game screen of the trips printed, to
# see which mappings grew. SIZE=WxH sets the window size (default: the game's own). Sound plays into SDL's dummy
# device, so the music and the effects are decoded and mixed as on a machine with a sound card.
set -euo pipefail
build=${1:-build}
trips=${2:-150}
every=${3:-25}
limit=${LIMIT:-5}
game="$build/tundrel"
[ -x "$game" ] || { echo "missing $game: build first (cmake --build $build)" >&2; exit 1; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../support/virtual_display.sh
source "$here/../support/virtual_display.sh"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2> /dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display "$work"
marks="$work/marks"
mkdir -p "$marks"

# A new profile: its welcome gift claimed, a first match with one move, back on the menu, so a
# match waits to be continued.
prelude=${PRELUDE-$'wait_idle\nwait 0.6\npress_if_shown buttonClaim\nwait 3.5\npress buttonNewGame\nexpect_scene MainGame\nwait_idle\ntap_cell 4 4\ntap_cell 4 4\nwait_idle\npress buttonMenu\nwait_idle\npress_if_shown buttonCloseAd\npress buttonMainMenu\nexpect_scene MainMenu\nwait_idle'}
{
  printf '%s\n' "$prelude"
  for trip in $(seq "$trips"); do
    cat << TRIP
press buttonContinue
expect_scene MainGame
wait_idle
press_if_shown buttonCloseUnlock
press_if_shown buttonClaim
dump $marks/$trip.game.json
wait 0.4
press buttonMenu
wait_idle
press_if_shown buttonCloseAd
press buttonMainMenu
expect_scene MainMenu
wait_idle
dump $marks/$trip.menu.json
wait 0.4
TRIP
  done
  echo quit
} > "$work/script.txt"

size_option=()
[ -z "${SIZE:-}" ] || size_option=(--size "$SIZE")
SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" "${size_option[@]}" --script "$work/script.txt" \
  > "$work/out.txt" 2>&1 &
game_pid=$!

# "VmRSS RssAnon" in KiB of the game now.
figures() { awk '/^VmRSS/ {r = $2} /^RssAnon/ {a = $2} END {print r, a}' "/proc/$game_pid/status"; }

log="$work/trips.txt"
for trip in $(seq "$trips"); do
  for screen in game menu; do
    until [ -s "$marks/$trip.$screen.json" ]; do
      if ! kill -0 "$game_pid" 2> /dev/null; then
        echo "the game stopped before trip $trip reached the $screen screen:" >&2
        tail -5 "$work/out.txt" >&2
        exit 1
      fi
      sleep 0.01
    done
    echo "$trip $screen $(figures)" >> "$log"
    if [ -n "${SMAPS_DIR:-}" ] && [ "$screen" = game ] && { [ "$trip" = 1 ] || [ $((trip % every)) = 0 ]; }; then
      cp "/proc/$game_pid/smaps" "$SMAPS_DIR/trip-$trip.smaps"
    fi
  done
done
wait "$game_pid" || { echo "the game's script failed:" >&2; tail -5 "$work/out.txt" >&2; exit 1; }
game_pid=""
[ -z "${TRIPS_LOG:-}" ] || cp "$log" "$TRIPS_LOG"

mib() { echo "$1 / 1024" | bc -l | xargs printf '%.2f'; }
printf '%6s %14s %14s %14s %14s\n' trip "game RSS MiB" "game anon MiB" "menu RSS MiB" "menu anon MiB"
awk -v every="$every" -v last="$trips" '$1 == 1 || $1 % every == 0 || $1 == last' "$log" |
  paste - - | while read -r trip _ grss ganon _ _ mrss manon; do
  printf '%6s %14s %14s %14s %14s\n' "$trip" "$(mib "$grss")" "$(mib "$ganon")" "$(mib "$mrss")" "$(mib "$manon")"
done
read -r first_rss first_anon < <(awk '$1 == 1 && $2 == "game" {print $3, $4}' "$log")
read -r last_rss last_anon < <(awk -v last="$trips" '$1 == last && $2 == "game" {print $3, $4}' "$log")
read -r peak_anon < <(awk '$2 == "game" && $4 > m {m = $4} END {print m}' "$log")
growth=$(echo "($last_anon - $first_anon) * 100 / $first_anon" | bc -l)
printf 'game screen after %s trips: private %+.1f %%, resident %+.1f %% of trip 1 (private at most %s MiB)\n' \
  "$trips" "$growth" "$(echo "($last_rss - $first_rss) * 100 / $first_rss" | bc -l)" "$(mib "$peak_anon")"
if [ "$(echo "$growth > $limit" | bc -l)" = 1 ]; then
  echo "private memory grew by more than $limit %" >&2
  exit 3
fi
