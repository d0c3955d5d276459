#!/usr/bin/env bash
# Plays the layer check on small source trees: an include that points up a floor fails it, one that
# points down passes, so the check cannot pass by letting everything through.
set -euo pipefail
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0

# expect PASS|FAIL FROM_FILE INCLUDED_HEADER
expect() {
  local want=$1 from=$2 inc=$3 tree
  tree=$(mktemp -d -p "$root")
  mkdir -p "$tree/$(dirname "$from")"
  printf '#include "%s"\n' "$inc" > "$tree/$from"
  local got=PASS
  bash "$check" "$tree" >/dev/null 2>&1 || got=FAIL
  if [ "$got" != "$want" ]; then
    echo "$from including $inc: expected $want, got $got" >&2
    status=1
  fi
}

expect FAIL widgets/a.cpp menus/b.h
expect FAIL menus/a.cpp presentation/b.h
expect FAIL menus/a.cpp game_screen/b.h
expect FAIL presentation/a.cpp game_screen/b.h
expect FAIL game_screen/a.cpp app/b.h
expect FAIL profile/a.h rules/b.h
expect FAIL rules/a.h audio/b.h
expect FAIL audio/a.cpp widgets/b.h
expect PASS game_screen/a.cpp presentation/b.h
expect PASS presentation/a.cpp menus/b.h
expect PASS menus/a.cpp widgets/b.h
expect PASS widgets/a.cpp profile/b.h
expect PASS rules/a.cpp profile/b.h
exit $status
