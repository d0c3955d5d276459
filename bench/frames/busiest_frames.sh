#!/usr/bin/env bash
# CPU time of the game screen's busiest frames, headless on the software renderer (the renderer a
# machine without a GPU draws with): a 40-cat pop with its scores and caption, a 60-cat pop that
# clears the board, the bonus count-down and the next stage falling in. The board is a saved match
# made for it: the left four columns one colour, the rest another.
#   bash bench/frames/busiest_frames.sh [build folder] [sizes...]   (defaults: build, 1080x1920 540x960)
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1080x1920 540x960)
game="$build/tundrel"
[ -x "$game" ] || { echo "missing $game: build first (cmake --build $build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A saved match of stage 1 with no score yet.
board() {
  local tiles="" id=0
  for col in $(seq 0 9); do
    local column=""
    for row in $(seq 0 9); do
      local colour=$((col < 4 ? 0 : 1))
      column+="${column:+,}{\"id\":$id,\"typeId\":$colour,\"pos\":{\"col\":$col,\"row\":$row}}"
      id=$((id + 1))
    done
    tiles+="${tiles:+,}[$column]"
  done
  printf '{"stage":0,"score":0,"lastScore":0,"isStageClear":false,"isShowRandomGift":false,"turn":0,"tiles":[%s],"sprIndice":{"0":0,"1":1,"2":2,"3":3,"4":4},"Version":1,"GameState":2}' "$tiles"
}

cat > "$work/play.txt" << 'SCRIPT'
wait_idle
tap_cell 0 0
tap_cell 0 0
wait_idle
tap_cell 0 0
tap_cell 0 0
wait_idle
wait 1
quit
SCRIPT

for size in "${sizes[@]}"; do
  rm -rf "$work/data"
  mkdir -p "$work/data"
  board > "$work/data/SaveGame.data"
  # Once to fill the picture cache, as any start after the first finds it; then measured.
  cp "$work/data/SaveGame.data" "$work/save"
  "$game" --headless --data-dir "$work/data" --scene MainGame --size "$size" --script "$work/play.txt" > /dev/null 2>&1 || true
  cp "$work/save" "$work/data/SaveGame.data"
  "$game" --headless --frame-times --data-dir "$work/data" --scene MainGame --size "$size" --script "$work/play.txt" 2> "$work/err" |
    grep 'Frame CPU' || { echo "the run failed:" >&2; cat "$work/err" >&2; exit 1; }
done
