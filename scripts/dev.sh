#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine for Tundrel and then plays or tests it.
#   bash scripts/dev.sh play [game options]   install what is missing, build the game alone, start it
#   bash scripts/dev.sh test                  install what is missing, build, run every test
#   bash scripts/dev.sh web                   the same game built for WebAssembly, as a page
#   bash scripts/dev.sh web-test              the page played in headless Chromium
#   bash scripts/dev.sh setup [packages]      only install what is missing, and the packages named
# All are safe to run again: packages already there are left alone, the build is incremental.
# JOBS=N caps the build's parallel jobs (default: every core).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
mode=${1:-}
[ $# -gt 0 ] && shift

packages=(cmake ninja-build g++ pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          nlohmann-json3-dev fonts-quicksand
          gettext fonts-noto-core fonts-noto-cjk python3-fonttools
          libgtest-dev libgmock-dev libbenchmark-dev)

say() { printf '==> %s\n' "$*"; }

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "All system packages are installed."
    return
  fi
  say "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

jobs() { echo "${JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# Options after the first `--` name the targets to build (default: everything).
configure_and_build() {
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  for t in "$@"; do targets+=(--target "$t"); done
  say "Configuring and building in $build"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  cmake --build "$build" -j "$(jobs)" "${targets[@]}"
}

# The WebAssembly build in build-web/: Debian's emscripten, SDL2 and its companions built once from
# Debian's sources (scripts/web_deps.sh), the sounds from the desktop build's synthesiser, then
# the game. Extra packages to install may be named.
build_web="$here/build-web"
make_page() {
  install_missing emscripten dpkg-dev vorbis-tools gzip "$@"
  # Emscripten's tools load JavaScript modules from Debian's folder, which a node from elsewhere
  # does not search by itself.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  say "Making the game's sounds with the desktop build"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(jobs)" --target tundrel_sounds tundrel_web_icon_files
  JOBS=$(jobs) bash "$here/scripts/web_deps.sh" "$build_web/deps"
  say "Configuring and building the page in $build_web"
  emcmake cmake -S "$here" -B "$build_web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTUNDREL_WEB_DEPS="$build_web/deps/prefix" -DTUNDREL_WEB_SOUNDS="$build/assets/sounds" \
    -DTUNDREL_WEB_ICONS="$build/web-icons" >/dev/null
  cmake --build "$build_web" -j "$(jobs)"
}

case "$mode" in
  play)
    install_missing
    # Only the game and what it needs (its assets and sounds): no test or benchmark programs.
    configure_and_build -- tundrel
    say "Starting Tundrel"
    exec "$build/tundrel" "$@"
    ;;
  test)
    install_missing
    configure_and_build -DTUNDREL_WERROR=ON
    say "Running the tests"
    cd "$build"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j "$(jobs)"
    ;;
  setup)
    install_missing "$@"
    ;;
  web)
    make_page
    say "The page is in $build_web/page. To play it, serve that folder and open it in a browser:"
    echo "    python3 $here/scripts/serve_page.py --port 8000 $build_web/page"
    echo "    then open http://127.0.0.1:8000/   (?seed=N&scene=MainGame&script=<url-encoded> for scripted runs)"
    ;;
  web-test)
    make_page chromium
    cmake --build "$build" -j "$(jobs)" --target tundrel
    command -v npm >/dev/null || install_missing npm
    say "Installing the browser driver (no browser is downloaded: the test runs Debian's chromium)"
    (cd "$here/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    say "Playing the page in headless Chromium"
    node "$here/tests/web/web_test.mjs" "$build_web/page" "$build/tundrel" "$build_web/web-test"
    ;;
  *)
    echo "usage: bash scripts/dev.sh play [game options] | test | web | web-test | setup [packages]" >&2
    exit 2
    ;;
esac
