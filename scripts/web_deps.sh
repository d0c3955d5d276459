#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_ttf (with FreeType) and SDL2_mixer for WebAssembly, once, from
# Debian's own source packages, into a cache folder: bash scripts/web_deps.sh DEPS_DIR
# The libraries are static and land in DEPS_DIR/prefix; a cache finished by this same script is
# left alone, and in one from an earlier version of it only the libraries whose options changed
# (or that it built without noting them) are built again. The sources come through apt-get
# source, so the machine's Debian list gets a matching deb-src entry.
set -euo pipefail

deps=$(realpath -m "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix="$deps/prefix"
stamp="$prefix/.complete"
# This script and the patches it applies make the recipe; a cache made by another is looked over.
recipe=$(cat "${BASH_SOURCE[0]}" "$here"/web/patches/*.patch | sha256sum | cut -d ' ' -f 1)
say() { printf '==> %s\n' "$*"; }

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  say "WebAssembly libraries are cached in $prefix"
  exit 0
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# apt-get source needs deb-src lines; they are derived from the deb lines the machine already has.
add_source_entries() {
  local target=/etc/apt/sources.list.d/tundrel-deb-src.sources
  [ -f "$target" ] && return
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return
  fi
  say "Adding deb-src entries next to the machine's Debian sources"
  local generated
  generated=$(mktemp)
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    awk '/^Types:/ { print "Types: deb-src"; next } { print }' "$list" >>"$generated"
    echo >>"$generated"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >>"$generated"
  fi
  "${sudo[@]}" install -m 0644 "$generated" "$target"
  rm -f "$generated"
  "${sudo[@]}" apt-get update -qq
}

fetch_sources() {
  mkdir -p "$deps/src"
  local packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype)
  local wanted=()
  for p in "${packages[@]}"; do
    compgen -G "$deps/src/$p-[0-9]*/" >/dev/null || wanted+=("$p")
  done
  [ ${#wanted[@]} -eq 0 ] && return
  add_source_entries
  say "Fetching Debian sources: ${wanted[*]}"
  (cd "$deps/src" && apt-get source -qq "${wanted[@]}")
}

source_dir() { compgen -G "$deps/src/$1-[0-9]*/" | head -n 1; }

# A copy of a source folder with our patches (web/patches/NAME-*.patch) applied, in a folder named
# after the patches' contents, so that the untouched source stays as apt-get made it and a changed
# patch is built afresh. Prints the folder to build.
patched_source() {
  local name=$1 source=$2
  local patches=("$here/web/patches/$name"-*.patch)
  [ -e "${patches[0]}" ] || { printf '%s\n' "$source"; return; }
  local sum
  sum=$(cat "${patches[@]}" | sha256sum | cut -c 1-12)
  local patched
  patched="$deps/src/patched/$(basename "$source")-$sum"
  if [ ! -f "$patched/.patched" ]; then
    rm -rf "$patched"
    mkdir -p "$deps/src/patched"
    cp -r "$source" "$patched"
    for p in "${patches[@]}"; do patch -s -p1 -d "$patched" <"$p" >&2; done
    touch "$patched/.patched"
  fi
  printf '%s\n' "$patched"
}

# A library already built from the same source with the same options is left as it is; one whose
# options changed is built in a folder of its own for them, beside the earlier one.
build_one() {
  local name=$1 source=$2
  shift 2
  local options
  options="$(basename "$source") $*"
  local built="$prefix/.built-$name"
  if [ -f "$built" ] && [ "$(cat "$built")" = "$options" ]; then
    say "$name for WebAssembly is cached"
    return
  fi
  local obj
  obj="$deps/obj/$name-$(printf '%s' "$options" | sha256sum | cut -c 1-12)"
  say "Building $name for WebAssembly"
  emcmake cmake -S "$source" -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log" 2>&1 || { cat "$deps/$name.log"; exit 1; }
  cmake --build "$obj" -j "${JOBS:-8}" >>"$deps/$name.log" 2>&1 || { tail -40 "$deps/$name.log"; exit 1; }
  cmake --install "$obj" >>"$deps/$name.log" 2>&1
  echo "$options" >"$built"
}

fetch_sources

# No threads in the browser; the rest of SDL as it comes, but for the canvas drawn without WebGL,
# which is filled at its pixel size, not its size on the page.
build_one sdl2 "$(patched_source sdl2 "$(source_dir libsdl2)")" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF
# FreeType for SDL2_ttf, with none of its optional compressed-font and shaping companions.
build_one freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_one ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# The game reads SVG (the built-in rasteriser) and PNG (the built-in stb backend) only.
build_one image "$(source_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# The sounds are WAV; the page's music is Ogg Vorbis, read by the library's built-in decoder.
build_one mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# The JSON library is headers only: the system's copy and its CMake package, under the prefix so
# the cross build finds it without looking into the host's include folder.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

echo "$recipe" >"$stamp"
say "WebAssembly libraries are in $prefix"
