#!/usr/bin/env bash
# Start-up, memory and pointer-motion figures of the game in a window on a virtual X display
# (Xvfb), measured next to a bare SDL2 window (bench/startup/bare_window) so the figures can be
# compared between machines. Every subject runs ROUNDS times, interleaved; medians are printed,
# with ratios to the bare software window.
#   bash bench/startup/measure_startup.sh [build folder] [rounds]     (defaults: build, 5)
# SUBJECTS="bare_software menu ..." picks subjects; BASELINE=<another build folder> adds that
# build's game as the subjects old_menu and old_game, interleaved with the rest, for a before/after
# comparison (that build must accept --verbose, with which it prints its first-frame line).
# Time to first frame counts from just before the launch to the frame on screen (both programs
# log the wall-clock time of their first presented frame). Memory is read from /proc 1.5 s after
# the start. Pointer motion: the game's CPU share while xdotool moves the pointer over the settled
# board, before its hint shows, and while nothing moves there.
set -euo pipefail
build=${1:-build}
rounds=${2:-5}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../support/virtual_display.sh
source "$here/../support/virtual_display.sh"
find_game_and_bare_window "$build"
need xdotool xdotool || true

start_scratch_display
# No sound card on such machines: the game's device opens after the first frame and finds none.
printf 'quit\n' > "$work/quit.txt"
printf 'wait 2\nquit\n' > "$work/hold.txt"

# Milliseconds from now to the first frame the command reports.
first_frame() {
  local log="$work/run.log"
  local t0
  t0=$(date +%s.%N)
  "$@" > "$log" 2>&1 || true
  local at
  at=$(sed -n 's/.*First frame drawn .*(at Unix time \([0-9.]*\)).*/\1/p' "$log" | head -1)
  if [ -z "$at" ]; then
    # Older builds logged only the time since main() began, a few ms short of the launch.
    local since
    since=$(sed -n 's/.*First frame drawn \([0-9]*\) ms after start.*/\1/p' "$log" | head -1)
    [ -n "$since" ] || { echo "no first frame from: $*" >&2; cat "$log" >&2; echo 0; return; }
    echo "$since"
    return
  fi
  echo "($at - $t0) * 1000" | bc -l | xargs printf '%.0f\n'
}

# "VmRSS RssAnon" in KiB of the command 1.5 s after its start.
memory() {
  "$@" > /dev/null 2>&1 &
  local pid=$!
  sleep 1.5
  local rss anon
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0)
  anon=$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0)
  wait $pid || true
  echo "$rss $anon"
}

read -r -a subjects <<< "${SUBJECTS:-bare_software bare_accelerated menu game menu_cold game_software game_accelerated}"
[ -n "${BASELINE:-}" ] && subjects+=(old_menu old_game)
old="${BASELINE:-}/tundrel"
run_subject() {
  local data="$work/data"
  case "$1" in
    bare_software) echo "$bare" software ;;
    bare_accelerated) echo "$bare" accelerated ;;
    menu) echo "$game" --verbose --data-dir "$data" ;;
    game) echo "$game" --verbose --data-dir "$data" --scene MainGame ;;
    game_software) echo "$game" --verbose --data-dir "$data" --scene MainGame --renderer software ;;
    game_accelerated) echo "$game" --verbose --data-dir "$data" --scene MainGame --renderer accelerated ;;
    menu_cold) echo "$game" --verbose --data-dir "$work/cold-$RANDOM$RANDOM" ;;
    old_menu) echo "$old" --verbose --data-dir "$work/old" ;;
    old_game) echo "$old" --verbose --data-dir "$work/old" --scene MainGame ;;
  esac
}
script_for() { case "$1" in bare_*) echo "${2:+--hold} ${2:+2}" ;; *) echo "--script ${2:-$work/quit.txt}" ;; esac; }

# One unmeasured start fills the picture cache the warm subjects use.
$game --data-dir "$work/data" --script "$work/quit.txt" > /dev/null 2>&1 || true
$game --data-dir "$work/data" --scene MainGame --script "$work/quit.txt" > /dev/null 2>&1 || true

for round in $(seq "$rounds"); do
  for subject in "${subjects[@]}"; do
    # shellcheck disable=SC2046
    first_frame $(run_subject "$subject") $(script_for "$subject") >> "$work/$subject.ms"
    # shellcheck disable=SC2046
    memory $(run_subject "$subject") $(script_for "$subject" "$work/hold.txt") >> "$work/$subject.mem"
  done
done

base=$(median < "$work/bare_software.ms")
printf '%-18s %10s %8s %10s %11s\n' subject "first ms" ratio "RSS MiB" "anon MiB"
for subject in "${subjects[@]}"; do
  ms=$(median < "$work/$subject.ms")
  rss=$(cut -d' ' -f1 "$work/$subject.mem" | median)
  anon=$(cut -d' ' -f2 "$work/$subject.mem" | median)
  printf '%-18s %10s %8.2f %10.1f %11.1f\n' "$subject" "$ms" "$(echo "$ms / $base" | bc -l)" \
    "$(echo "$rss / 1024" | bc -l)" "$(echo "$anon / 1024" | bc -l)"
done

# CPU while the pointer moves over the idle board, and while nothing happens at all: 6 s of the
# settled board (it has fallen in 6.5 s after the start), before the hint begins to pulse (some
# 14 s after it) on the fresh profile each run gets. The game counts the motion events it was
# given (builds from before that count show "?").
printf 'wait 6.5\nframe_times settling\nwait 6\nframe_times measured\nwait 1\nquit\n' > "$work/board.txt"
if command -v xdotool > /dev/null; then
  cpu_ns() { cat "/proc/$1/task/"*/schedstat 2> /dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
  cpu_share() {  # percent of one core the game used over the 6 s; appends the moves to $3
    local moving=$1 program=$2 moves=$3
    rm -rf "$work/cpu"
    "$program" --data-dir "$work/cpu" --scene MainGame --frame-times --script "$work/board.txt" > "$work/cpu.log" 2>&1 &
    local pid=$!
    sleep 6.5
    local before after t0 t1 i=0 window
    window=$(xdotool search --name Tundrel 2> /dev/null | head -1 || true)
    t0=$(date +%s%N)
    before=$(cpu_ns $pid)
    if [ "$moving" = yes ]; then
      # The board of the 540 x 960 window, in a zigzag, as fast as xdotool goes; each call is one
      # motion event.
      while [ $(( $(date +%s%N) - t0 )) -lt 6000000000 ]; do
        xdotool mousemove --window "$window" $((60 + (i * 37) % 420)) $((450 + (i * 23) % 400)) 2> /dev/null || true
        i=$((i + 1))
      done
    else
      sleep 6
    fi
    after=$(cpu_ns $pid)
    t1=$(date +%s%N)
    wait $pid || true
    echo "($after - $before) * 100 / ($t1 - $t0)" | bc -l | xargs printf '%.2f\n'
    if [ "$moving" = yes ]; then
      local delivered
      delivered=$(sed -n 's/^Motion events in measured: \([0-9]*\)/\1/p' "$work/cpu.log")
      echo "$i ${delivered:-?}" >> "$moves"
    fi
    return 0
  }
  for _ in $(seq "$rounds"); do
    cpu_share yes "$game" "$work/moves" >> "$work/moving.cpu"
    cpu_share no "$game" /dev/null >> "$work/idle.cpu"
    if [ -n "${BASELINE:-}" ]; then
      cpu_share yes "$old" "$work/old_moves" >> "$work/old_moving.cpu"
      cpu_share no "$old" /dev/null >> "$work/old_idle.cpu"
    fi
  done
  # "<sent> moves sent, <delivered> delivered" of the median run by moves sent.
  moves_of() { sort -n "$1" | awk '{a[NR] = $0} END {split(a[int((NR + 1) / 2)], m, " "); print m[1] " moves sent, " m[2] " delivered"}'; }
  [ -n "${BASELINE:-}" ] && echo "old build, pointer moving over the settled board ($(moves_of "$work/old_moves") in 6 s):" \
    "$(median < "$work/old_moving.cpu") % of a core; idle: $(median < "$work/old_idle.cpu") %"
  echo "pointer moving over the settled board ($(moves_of "$work/moves") in 6 s): $(median < "$work/moving.cpu") % of a core;" \
    "idle: $(median < "$work/idle.cpu") % (medians of $rounds)"
fi
