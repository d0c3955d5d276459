#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own, when SDL is included
# outside the engine and the app, or emscripten's headers (the browser build) outside them. A folder's name tells what it may include.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}
status=0

allowed_for() {
  case "$1" in
    engine/base)                      echo "engine/base" ;;
    engine/anim)                      echo "engine/base engine/anim" ;;
    engine/*)                         echo "engine" ;;
    core/screen)                      echo "engine core" ;;
    core)                             echo "engine/base engine/anim core" ;;
    rules|profile)                    echo "engine/base core rules profile" ;;
    presentation|game_screen|menus|audio) echo "engine core rules profile presentation game_screen menus audio" ;;
    app)                              echo "engine core rules profile presentation game_screen menus audio app" ;;
    *)                                echo "" ;;
  esac
}

sdl_allowed() {
  case "$1" in
    engine/base|engine/anim) return 1 ;;
    engine/*|app) return 0 ;;
    *) return 1 ;;
  esac
}

while IFS= read -r file; do
  rel=${file#"$src"/}
  layer=$(dirname "$rel")
  allowed=$(allowed_for "$layer")
  while IFS= read -r line; do
    # Bash's own match: a sed per include line made this check take seconds.
    [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    inc=${BASH_REMATCH[1]}
    [[ "$inc" == */* ]] || continue
    ok=1
    for a in $allowed; do
      if [[ "$inc" == "$a"/* ]]; then ok=0; break; fi
    done
    # The touch dispatcher and screen fitting sit on the SDL engine, above the rest of core.
    if [[ "$inc" == core/screen/* ]]; then
      case "$layer" in core|rules|profile) ok=1 ;; esac
    fi
    if [ $ok -ne 0 ]; then
      echo "$rel: includes \"$inc\", which the $layer layer may not see" >&2
      status=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  if ! sdl_allowed "$layer" && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "$file"; then
    echo "$rel: includes SDL; only the engine and the app talk to SDL" >&2
    status=1
  fi
  if [[ "$layer" != engine/* && "$layer" != app ]] &&
     grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]emscripten' "$file"; then
    echo "$rel: includes emscripten; only the engine and the app talk to the browser" >&2
    status=1
  fi
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
