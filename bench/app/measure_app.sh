#!/usr/bin/env bash
# Whole-process figures of the game: start to first frame (the game logs it), CPU per frame in
# steady state (ten seconds of frames minus an empty run) and peak resident memory, headless at
# two sizes and, when xvfb-run is installed, in a window. In the window, the game screen on a fixed
# match (seed 7) is also timed phase by phase: idle before the hint shows, the mouse moving over
# the idle board (xdotool, when installed), the hint pulsing, and the pointer moving over the
# pulsing hint; each as a share of one core (the process's CPU over the phase), the frames it
# drew and the motion events it was given, the median of PHASE_ROUNDS runs (default 3).
#   bash bench/app/measure_app.sh [build folder]     (default: build)
set -euo pipefail
build=${1:-build}
window_only=${2:-}
game="$build/tundrel"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../support/virtual_display.sh
source "$here/../support/virtual_display.sh"  # median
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

# The process's CPU time so far in nanoseconds, every live thread's (finer than the clock ticks
# of /proc/PID/stat, which would count a 1 % share over a few seconds in a handful of ticks).
# The game quits 3 s after the last phase, so it is still there when the phase's figure is read.
cpu_ns() { cat "/proc/$1/task/"*/schedstat 2> /dev/null | awk '{s += $1} END {printf "%d\n", s}'; }

# Moves the pointer over the middle of the board until $1 seconds have passed, about 60 moves a
# second as a mouse reports them (each xdotool call is one motion event; the game counts those it
# was given); prints how many moves it sent. $2 is the game's process, whose window it looks for:
# a search over every window fails when one closes meanwhile.
wiggle() {
  local until window sent=0
  until=$(( $(date +%s%N) + $(echo "$1 * 1000000000 / 1" | bc) ))
  window=$(xdotool search --pid "$2" --name Tundrel 2> /dev/null | head -1 || true)
  while [ "$(date +%s%N)" -lt "$until" ]; do
    for x in 150 250 350 250; do xdotool mousemove --window "$window" "$x" 560 2> /dev/null || true; sleep 0.01; done
    sent=$((sent + 4))
  done
  echo "$sent"
}

# The game screen phase by phase in a window, PHASE_ROUNDS runs (default 3), medians printed. The
# board has settled 6 s after the start and the hint shows some 14 s after it, so the idle and the
# moving phase lie between the two. The script's frame_times marks count the frames drawn and the
# motion events the game was given in each phase.
phases() {
  local out="$data/phases.txt" rounds=${PHASE_ROUNDS:-3} move=true
  command -v xdotool > /dev/null || move=false
  cat > "$data/phases.script" << 'SCRIPT'
wait 6
frame_times the screen coming in
wait 2
frame_times idle before the hint
wait 5
frame_times the mouse moving over the idle board
wait 3
frame_times the hint appearing
wait 8
frame_times the hint pulsing
wait 8
frame_times the mouse moving over the pulsing hint
wait 3
quit
SCRIPT
  local -a names=("idle before the hint" "the mouse moving over the idle board" "the hint pulsing"
                  "the mouse moving over the pulsing hint")
  share() { echo "scale=2; 100 * ($2 - $1) / ($4 - $3)" | bc; }
  local round
  for round in $(seq "$rounds"); do
    rm -rf "$data/p"
    "$game" --scene MainGame --seed 7 --size 540x960 --frame-times --data-dir "$data/p" --script "$data/phases.script" > "$out" 2>&1 &
    local pid=$! c0 c1 c2 c3 c4 c5 w0 w1 w2 w3 w4 w5
    sleep 6; c0=$(cpu_ns $pid); w0=$(date +%s%N)
    sleep 2; c1=$(cpu_ns $pid); w1=$(date +%s%N)
    if $move; then wiggle 5 $pid >> "$data/phase1.sent"; else sleep 5; fi
    c2=$(cpu_ns $pid); w2=$(date +%s%N)
    sleep 3; c3=$(cpu_ns $pid); w3=$(date +%s%N)
    sleep 8; c4=$(cpu_ns $pid); w4=$(date +%s%N)
    if $move; then wiggle 8 $pid >> "$data/phase3.sent"; else sleep 8; fi
    c5=$(cpu_ns $pid); w5=$(date +%s%N)
    wait $pid || true
    share "$c0" "$c1" "$w0" "$w1" >> "$data/phase0.cpu"
    share "$c1" "$c2" "$w1" "$w2" >> "$data/phase1.cpu"
    share "$c3" "$c4" "$w3" "$w4" >> "$data/phase2.cpu"
    share "$c4" "$c5" "$w4" "$w5" >> "$data/phase3.cpu"
    local i name frames events
    for i in 0 1 2 3; do
      name=${names[$i]}
      frames=$(sed -n "s/^Frame CPU of $name at .* over \([0-9]*\) drawn frames.*/\1/p" "$out")
      grep -q "^No frame was drawn in $name\$" "$out" && frames=0
      [ -n "$frames" ] || { echo "no frame figures for \"$name\":" >&2; cat "$out" >&2; return 1; }
      # Builds from before the count print none.
      events=$(sed -n "s/^Motion events in $name: \([0-9]*\)/\1/p" "$out")
      echo "$frames" >> "$data/phase$i.frames"
      echo "${events:-0}" >> "$data/phase$i.events"
    done
  done
  local sent
  for i in 0 1 2 3; do
    sent=""
    [ -s "$data/phase$i.sent" ] && sent=" of $(median < "$data/phase$i.sent") sent"
    echo "window 540x960 MainGame ${names[$i]}: $(median < "$data/phase$i.cpu") % of a core," \
         "$(median < "$data/phase$i.frames") frames drawn, $(median < "$data/phase$i.events") motion events delivered$sent" \
         "(median of $rounds; each: $(paste -sd' ' "$data/phase$i.cpu"))"
  done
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
