#!/usr/bin/env bash
# Whole-process figures of the game: start to first frame (the game logs it), CPU per frame in
# steady state (ten seconds of frames minus an empty run) and peak resident memory, headless at
# two sizes and, when xvfb-run is installed, in a window.
#   bash bench/app/measure_app.sh [build folder]     (default: build)
set -euo pipefail
build=${1:-build}
window_only=${2:-}
game="$build/tundrel"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf 'quit\n' > "$data/quit.txt"
printf 'wait 10\nquit\n' > "$data/wait.txt"

# Prints "<first frame ms> <user+system seconds> <max RSS KiB>" for one run.
run() {
  local log="$data/run.log"
  /usr/bin/time -f '%U %S %M' -o "$data/time.txt" "$@" --data-dir "$data/d" > "$log" 2>&1
  local first
  first=$(sed -n 's/.*First frame drawn \([0-9]*\) ms after start.*/\1/p' "$log" | head -1)
  read -r user sys rss < "$data/time.txt"
  echo "$first $(echo "$user + $sys" | bc) $rss"
}

measure() {
  local label=$1
  shift
  read -r first idle rss < <(run "$@" --script "$data/quit.txt")
  read -r _ busy rss10 < <(run "$@" --script "$data/wait.txt")
  local spent
  spent=$(echo "scale=2; $busy - $idle" | bc)
  local peak=$(( (rss > rss10 ? rss : rss10) / 1024 ))
  if [ "$window_only" = "--window" ]; then
    echo "$label: first frame ${first} ms, ${spent} s CPU over 10 s of waiting, peak RSS ${peak} MiB"
  else
    # Headless runs step 600 frames of 1/60 s in those 10 s of game time.
    echo "$label: first frame ${first} ms, $(echo "scale=2; $spent * 1000 / 600" | bc) ms CPU per frame, peak RSS ${peak} MiB"
  fi
}

if [ "$window_only" = "--window" ]; then
  # A window draws only when something changes, so this is the cost of ten seconds of waiting.
  measure "window 540x960 MainGame (Xvfb)" "$game" --scene MainGame
  exit 0
fi
measure "headless 540x960 MainMenu" "$game" --headless
measure "headless 540x960 MainGame" "$game" --headless --scene MainGame
measure "headless 1080x1920 MainGame" "$game" --headless --scene MainGame --size 1080x1920
if command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$build" --window
fi
