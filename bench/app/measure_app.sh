#!/usr/bin/env bash
# Whole-process figures of the game: start to first frame (the game logs it), CPU per frame in
# steady state (ten seconds of frames minus an empty run) and peak resident memory, headless at
# two sizes and, when xvfb-run is installed, in a window. In the window, the game screen on a fixed
# match (seed 7) is also timed phase by phase: idle before the hint shows, the mouse moving over
# the idle board (xdotool, when installed), the hint pulsing, and the pointer moving over the
# pulsing hint; each as a share of one core (the process's CPU over the phase) and the frames it
# drew.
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
  # The first frame's time is a log line, shown with --verbose.
  /usr/bin/time -f '%U %S %M' -o "$data/time.txt" "$@" --verbose --data-dir "$data/d" > "$log" 2>&1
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

# The process's user + system CPU so far, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Moves the pointer over the middle of the board until $1 seconds have passed.
wiggle() {
  local until window
  until=$(( $(date +%s%N) + $(echo "$1 * 1000000000 / 1" | bc) ))
  window=$(xdotool search --name Tundrel | head -1)
  while [ "$(date +%s%N)" -lt "$until" ]; do
    for x in 150 250 350 250; do xdotool mousemove --window "$window" "$x" 560; sleep 0.01; done
  done
}

# The game screen phase by phase in a window; the script's frame_times marks count the frames.
phases() {
  local rate out="$data/phases.txt"
  rate=$(getconf CLK_TCK)
  cat > "$data/phases.script" << 'SCRIPT'
wait 5
frame_times the screen coming in
wait 2
frame_times idle before the hint
wait 2.5
frame_times the mouse moving over the idle board
wait 2.5
frame_times the hint appearing
wait 10
frame_times the hint pulsing
wait 10
frame_times the mouse moving over the pulsing hint
quit
SCRIPT
  rm -rf "$data/p"
  "$game" --scene MainGame --seed 7 --size 540x960 --frame-times --data-dir "$data/p" --script "$data/phases.script" > "$out" 2>&1 &
  local pid=$! t0 t1 t2 t3 t4 t5
  sleep 5; t0=$(ticks $pid)
  sleep 2; t1=$(ticks $pid)
  if command -v xdotool > /dev/null; then wiggle 2.5; else sleep 2.5; fi
  t2=$(ticks $pid)
  sleep 2.5; t3=$(ticks $pid)
  sleep 10; t4=$(ticks $pid)
  if command -v xdotool > /dev/null; then wiggle 10; else sleep 10; fi
  t5=$(ticks $pid)
  wait $pid || true
  share() { echo "scale=1; 100 * ($2 - $1) / $rate / $3" | bc; }
  echo "window 540x960 MainGame idle before the hint: $(share "$t0" "$t1" 2) % of a core"
  echo "window 540x960 MainGame mouse moving over the idle board: $(share "$t1" "$t2" 2.5) % of a core"
  echo "window 540x960 MainGame hint pulsing: $(share "$t3" "$t4" 10) % of a core"
  echo "window 540x960 MainGame mouse moving over the pulsing hint: $(share "$t4" "$t5" 10) % of a core"
  grep 'Frame CPU of\|No frame was drawn in' "$out" | grep -v 'coming in\|appearing' || cat "$out"
}

if [ "$window_only" = "--window" ]; then
  # A window draws only when something changes, so this is the cost of ten seconds of waiting.
  measure "window 540x960 MainGame (Xvfb)" "$game" --scene MainGame
  phases
  exit 0
fi
measure "headless 540x960 MainMenu" "$game" --headless
measure "headless 540x960 MainGame" "$game" --headless --scene MainGame
measure "headless 1080x1920 MainGame" "$game" --headless --scene MainGame --size 1080x1920
if command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$build" --window
fi
