#!/usr/bin/env bash
# CPU of the game in a window while it is on screen and while it is in the background, under
# Xvfb. With no window manager there is nothing to minimise a window, so the window is unmapped
# instead (the game sees it hidden, the same pause); with one, pass --minimise.
#   bash bench/app/measure_background.sh [build folder] [--minimise]
set -euo pipefail
build=${1:-build}
how=${2:-}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$build" "$how"
fi
data=$(mktemp -d)
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2> /dev/null || true
    wait "$game_pid" 2> /dev/null || true
  fi
  rm -rf "$data"
}
trap cleanup EXIT

"$build/tundrel" --scene MainGame --data-dir "$data/d" --log "$data/game.log" > /dev/null 2>&1 &
game_pid=$!
for _ in $(seq 50); do
  window=$(xdotool search --pid "$game_pid" --onlyvisible 2> /dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game's window did not appear"; exit 1; }
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
# CPU seconds the game spends over $1 seconds of wall time while the mouse keeps moving over
# the board (input that a paused game must not answer with frames).
measure() {
  local before after
  before=$(ticks)
  for _ in $(seq $(( $1 * 20 ))); do
    xdotool mousemove --window "$window" $(( RANDOM % 500 + 20 )) $(( RANDOM % 500 + 300 )) 2> /dev/null || true
    sleep 0.05
  done
  after=$(ticks)
  echo "scale=3; ($after - $before) / $hz" | bc
}

echo "on screen, mouse moving: $(measure 5) s CPU in 5 s"
if [ "$how" = "--minimise" ]; then xdotool windowminimize "$window"; else xdotool windowunmap "$window"; fi
sleep 0.5
echo "in the background, mouse moving: $(measure 5) s CPU in 5 s"
if [ "$how" = "--minimise" ]; then xdotool windowactivate "$window"; else xdotool windowmap "$window"; fi
sleep 0.5
echo "back on screen, mouse moving: $(measure 5) s CPU in 5 s"
# The game logs each time it goes away and comes back.
grep -E "background" "$data/game.log" || echo "the game never noticed it was in the background"
