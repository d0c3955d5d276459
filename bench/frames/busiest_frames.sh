#!/usr/bin/env bash
# CPU time of the game screen's busiest frames, headless on the software renderer (the renderer a
# machine without a GPU draws with), moment by moment: median, 95th percentile and worst of the
# frames each one drew, then of the whole run. Two saved matches made for it:
#  - "full": the left four columns one colour, the rest another. A 40-cat pop with its scores, then
#    a 60-cat pop that clears the board with its caption, the bonus count-down of an empty board
#    and the next stage falling in.
#  - "bonus": the same 40 cats beside eight that make no group. The 40-cat pop ends the stage, so
#    its scores and caption lead into a count-down where the eight cats blink and burst, then the
#    next stage falls in.
# The moments of one pop are told apart by game time (the fixed 1/60 s step): the caption and
# scores take about 6.5 s after the tap, the count-down about 7 s more; once the new stage is in,
# the settings popup is opened over the dimmed board and measured on its own. The player has the
# first powerup already, so no tutorial opens as the new stage comes in: the fall-in is measured
# alone.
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

# A saved match of stage 1 with no score yet; $1 is "full" or "bonus".
board() {
  local tiles="" id=0
  for col in $(seq 0 9); do
    local column="" rows=10
    [ "$1" = bonus ] && [ "$col" -ge 4 ] && rows=$((col < 8 ? 2 : 0))
    for row in $(seq 0 9); do
      if [ "$row" -ge "$rows" ]; then
        column+="${column:+,}null"
        continue
      fi
      local colour=$((col < 4 ? 0 : 1))
      [ "$1" = bonus ] && [ "$col" -ge 4 ] && colour=$((1 + (col + row) % 2))
      column+="${column:+,}{\"id\":$id,\"typeId\":$colour,\"pos\":{\"col\":$col,\"row\":$row}}"
      id=$((id + 1))
    done
    tiles+="${tiles:+,}[$column]"
  done
  printf '{"stage":0,"score":0,"lastScore":0,"isStageClear":false,"isShowRandomGift":false,"turn":0,"tiles":[%s],"sprIndice":{"0":0,"1":1,"2":2,"3":3,"4":4},"Version":1,"GameState":2}' "$tiles"
}

cat > "$work/full.txt" << 'SCRIPT'
wait_idle
frame_times the board coming in
tap_cell 0 0
tap_cell 0 0
wait_idle
frame_times a 40-cat pop with its scores
tap_cell 0 0
tap_cell 0 0
wait 6.5
frame_times a 60-cat pop with its scores and caption
wait 7
frame_times the bonus count-down of an empty board
wait_idle
frame_times the next stage falling in
press buttonMenu
wait 1
frame_times the settings popup opening over the dimmed board
quit
SCRIPT

cat > "$work/bonus.txt" << 'SCRIPT'
wait_idle
frame_times the board coming in
tap_cell 0 0
tap_cell 0 0
wait 6.5
frame_times a 40-cat pop with its scores and caption
wait 7
frame_times the bonus count-down of eight cats
wait_idle
frame_times the next stage falling in
press buttonMenu
wait 1
frame_times the settings popup opening over the dimmed board
quit
SCRIPT

# The player's profile: the first powerup unlocked, nothing else played.
profile() {
  local data='{"receiveWelcomeGift":false,"coin":0,"highscore":0,"enableSound":true,"enableMusic":true,"isSingleTap":false,"totalPlayedStage":1,"currentRandomStep":0,"lastReceivedRewardStage":0,"maxStage":1,"unlockedRandomGift":false,"useFreeContinue":false,"lastSpinTime":0,"firstLaunchTime":1798068807,"lastWatchAdsShop":0,"matchRecords":[],"powerupQuantities":{"ChangeColor":3,"Shuffle":3,"Rocket":3,"Bomb":3},"powerupUnlocked":{"ChangeColor":true,"Shuffle":false,"Rocket":false,"Bomb":false}}'
  printf '{"TD_UserData":"%s"}' "${data//\"/\\\"}"
}

for size in "${sizes[@]}"; do
  for match in full bonus; do
    echo "== $match board, $size"
    rm -rf "$work/data"
    mkdir -p "$work/data"
    board "$match" > "$work/save"
    # Once to fill the picture cache, as any start after the first finds it; then measured. The
    # first run draws every frame too (a headless run draws only its first one unless frames are
    # measured), so the cache holds what a run in a window would have left there.
    cp "$work/save" "$work/data/SaveGame.data"
    profile > "$work/data/settings.json"
    "$game" --headless --seed 7 --frame-times --data-dir "$work/data" --scene MainGame --size "$size" --script "$work/$match.txt" > /dev/null 2>&1 || true
    cp "$work/save" "$work/data/SaveGame.data"
    profile > "$work/data/settings.json"
    "$game" --headless --seed 7 --frame-times --data-dir "$work/data" --scene MainGame --size "$size" --script "$work/$match.txt" 2> "$work/err" |
      grep -v 'the board coming in' | grep 'Frame CPU\|No frame' || { echo "the run failed:" >&2; cat "$work/err" >&2; exit 1; }
  done
done
