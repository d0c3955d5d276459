# Sourced by the whole-process measuring scripts that run the game in a window.
#   need COMMAND PACKAGE        installs a Debian package when its command is missing
#   start_virtual_display DIR   starts a virtual X display (Xvfb) of its own, tall enough for a
#                               portrait window, exports DISPLAY and sets xvfb_pid; the caller stops
#                               it (kill "$xvfb_pid") when it is done. DIR takes its log.
#   find_game_and_bare_window BUILD
#                               sets game and bare, the game and the bare SDL2 window it is
#                               measured next to, and stops the script when either is not built
#   start_scratch_display       makes a scratch folder (work) and starts a display there; both are
#                               removed when the script exits
#   median                      prints the median of the numbers on its input, one a line

need() {
  command -v "$1" > /dev/null && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y "$2" > /dev/null || { echo "$1 is missing; install $2" >&2; return 1; }
}

start_virtual_display() {
  local dir=$1
  need Xvfb xvfb
  # -displayfd picks a free display number, so runs beside other X servers do not collide.
  Xvfb -displayfd 3 -screen 0 1200x2000x24 -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(cat "$dir/display")"
}

find_game_and_bare_window() {
  game="$1/tundrel"
  bare="$1/bench/startup/bare_window"
  local program
  for program in "$game" "$bare"; do
    [ -x "$program" ] || { echo "missing $program: build first (cmake --build $1)" >&2; exit 1; }
  done
}

start_scratch_display() {
  work=$(mktemp -d)
  xvfb_pid=""
  trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null; rm -rf "$work"' EXIT
  start_virtual_display "$work"
}

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
