#!/usr/bin/env bash
# Memory over many trips between the main menu and the game screen, headless: resident and private
# (RssAnon) memory after 1, 25, 50, ... trips, and whether the last figure stays within 5 % of the
# first. Each figure comes from a run of its own that makes that many trips, writes a dump as its
# mark and then stands idle on the game screen while /proc is read. The buttons are found by name
# as the script command `press` finds them: PLAY_BUTTON on the menu (default buttonContinue) and
# MENU_BUTTON on the game screen (default buttonMenu). PRELUDE, script lines run first, takes a
# new profile through its welcome gift into a first match with one move, so a match waits to be
# continued.
#   bash bench/memory/menu_trips.sh [build folder] [trips] [size]   (defaults: build, 150, 1080x1920)
set -euo pipefail
build=${1:-build}
trips=${2:-150}
size=${3:-1080x1920}
play=${PLAY_BUTTON:-buttonContinue}
prelude=${PRELUDE-$'wait 0.6\npress buttonClaim\nwait 3\npress buttonNewGame\nexpect_scene MainGame\nwait_idle\ntap_cell 4 4\ntap_cell 4 4\nwait_idle\npress buttonMenu\nexpect_scene MainMenu'}
menu=${MENU_BUTTON:-buttonMenu}
game="$build/tundrel"
[ -x "$game" ] || { echo "missing $game: build first (cmake --build $build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "VmRSS RssAnon" (KiB) of a run that makes $1 trips and then idles on the game screen.
after_trips() {
  local count=$1 mark="$work/mark.json"
  rm -rf "$mark" "$work/data"
  {
    echo "wait_idle"
    [ -z "$prelude" ] || printf '%s\n' "$prelude"
    for _ in $(seq "$count"); do
      printf 'press %s\nexpect_scene MainGame\nwait_idle\nwait 1\npress %s\nexpect_scene MainMenu\nwait_idle\nwait 1\n' "$play" "$menu"
    done
    printf 'press %s\nexpect_scene MainGame\nwait_idle\ndump %s\nwait 3600\nquit\n' "$play" "$mark"
  } > "$work/script.txt"
  "$game" --headless --data-dir "$work/data" --size "$size" --script "$work/script.txt" > "$work/out" 2>&1 &
  local pid=$!
  while [ ! -s "$mark" ] && kill -0 $pid 2> /dev/null; do sleep 0.01; done
  local figures
  figures=$(awk '/^VmRSS/ {r = $2} /^RssAnon/ {a = $2} END {print r, a}' "/proc/$pid/status" 2> /dev/null || true)
  kill $pid 2> /dev/null || true
  wait $pid 2> /dev/null || true
  [ -n "$figures" ] || { echo "the run of $count trips failed:" >&2; tail -5 "$work/out" >&2; exit 1; }
  echo "$figures"
}

printf '%8s %10s %10s\n' trips "RSS MiB" "anon MiB"
first=""
for count in 1 $(seq 25 25 "$trips"); do
  read -r rss anon < <(after_trips "$count")
  [ -n "$first" ] || first=$anon
  last=$anon
  printf '%8s %10.1f %10.1f\n' "$count" "$(echo "$rss / 1024" | bc -l)" "$(echo "$anon / 1024" | bc -l)"
done
growth=$(echo "($last - $first) * 100 / $first" | bc -l)
printf 'private memory after %s trips: %+.1f %% of the first trip\n' "$trips" "$growth"
