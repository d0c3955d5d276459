#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine for Tundrel and then plays or tests it.
#   bash scripts/dev.sh play [game options]   install what is missing, build, start the game
#   bash scripts/dev.sh test                  install what is missing, build, run every test
# Both are safe to run again: packages already there are left alone, the build is incremental.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
mode=${1:-}
[ $# -gt 0 ] && shift

packages=(cmake ninja-build g++ pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          nlohmann-json3-dev fonts-quicksand
          libgtest-dev libgmock-dev libbenchmark-dev)

say() { printf '==> %s\n' "$*"; }

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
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

jobs() { nproc 2>/dev/null || echo 2; }

configure_and_build() {
  say "Configuring and building in $build"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build" -j "$(jobs)"
}

case "$mode" in
  play)
    install_missing
    configure_and_build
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
  *)
    echo "usage: bash scripts/dev.sh play [game options] | bash scripts/dev.sh test" >&2
    exit 2
    ;;
esac
