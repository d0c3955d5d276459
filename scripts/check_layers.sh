#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own, when SDL is included
# outside the engine and the app, or emscripten's headers (the browser build) outside them. A folder's name tells what it may include.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}
status=0

# Sets `allowed` to the folders a layer may include from. The game's floors, lowest first:
# engine < core < profile < rules < audio < widgets < menus < presentation < game_screen < app.
allowed_for() {
  case "$1" in
    engine/base)                      allowed="engine/base" ;;
    engine/anim)                      allowed="engine/base engine/anim" ;;
    engine/*)                         allowed="engine" ;;
    core/screen)                      allowed="engine core" ;;
    core)                             allowed="engine/base engine/anim core" ;;
    profile)                          allowed="engine/base core profile" ;;
    rules)                            allowed="engine/base core profile rules" ;;
    audio)                            allowed="engine core profile rules audio" ;;
    widgets)                          allowed="engine core profile rules audio widgets" ;;
    menus)                            allowed="engine core profile rules audio widgets menus" ;;
    presentation)                     allowed="engine core profile rules audio widgets menus presentation" ;;
    game_screen)                      allowed="engine core profile rules audio widgets menus presentation game_screen" ;;
    app)                              allowed="engine core profile rules audio widgets menus presentation game_screen app" ;;
    *)                                allowed="" ;;
  esac
}

sdl_allowed() {
  case "$1" in
    engine/base|engine/anim) return 1 ;;
    engine/*|app) return 0 ;;
    *) return 1 ;;
  esac
}

# Every file is read by bash itself: a process or two per file made this check take seconds.
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
sdl_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL'
emscripten_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]emscripten'
while IFS= read -r file; do
  rel=${file#"$src"/}
  layer=.
  [[ "$rel" == */* ]] && layer=${rel%/*}
  allowed_for "$layer"
  sdl=0
  emscripten=0
  while IFS= read -r line || [ -n "$line" ]; do
    [[ "$line" == *include* ]] || continue
    [[ "$line" =~ $sdl_re ]] && sdl=1
    [[ "$line" =~ $emscripten_re ]] && emscripten=1
    [[ "$line" =~ $include_re ]] || continue
    inc=${BASH_REMATCH[1]}
    [[ "$inc" == */* ]] || continue
    ok=1
    for a in $allowed; do
      if [[ "$inc" == "$a"/* ]]; then ok=0; break; fi
    done
    # The touch dispatcher and screen fitting sit on the SDL engine, above the rest of core.
    if [[ "$inc" == core/screen/* ]]; then
      case "$layer" in core|profile|rules) ok=1 ;; esac
    fi
    if [ $ok -ne 0 ]; then
      echo "$rel: includes \"$inc\", which the $layer layer may not see" >&2
      status=1
    fi
  done < "$file"
  if [ $sdl -ne 0 ] && ! sdl_allowed "$layer"; then
    echo "$rel: includes SDL; only the engine and the app talk to SDL" >&2
    status=1
  fi
  if [ $emscripten -ne 0 ] && [[ "$layer" != engine/* && "$layer" != app ]]; then
    echo "$rel: includes emscripten; only the engine and the app talk to the browser" >&2
    status=1
  fi
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
