#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ and serves it on 127.0.0.1.
#
#   ./scripts/web.sh               build, then serve (the address is printed)
#   ./scripts/web.sh --build-only  build only (the browser test uses this)
#   PORT=8123 ./scripts/web.sh     serve on another port (default 8080)
#
# Everything comes from Debian: emscripten, and the source packages of SDL2, its image,
# font and sound libraries, FreeType, libwebp, SQLite, zlib, libogg, libvorbis and pugixml,
# unpacked once into build/web-src/ and compiled with the game in build/web-build/
# (both reused later).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=1
[ "${1:-}" = "--build-only" ] && serve=0

QUIBBO_WEB=1 "$root/scripts/install-deps.sh"

# emcc's JavaScript tools look for Debian's node modules (acorn and friends) here.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

src="$root/build/web-src"
if [ ! -f "$src/.complete" ]; then
  echo "Fetching the libraries' Debian sources into build/web-src/"
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -qq libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype libwebp sqlite3 \
     zlib libogg libvorbis pugixml >/dev/null)
  # SQLite compiles from its one-file amalgamation, which its own build makes.
  sq="$(find "$src" -maxdepth 1 -type d -name 'sqlite3-*' | head -n1)"
  mkdir -p "$src/sqlite-amalgamation"
  (cd "$src/sqlite-amalgamation" && "$sq/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  touch "$src/.complete"
fi

bld="$root/build/web-build"
if [ ! -f "$bld/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DQUIBBO_WEB_SOURCES="$src" >/dev/null
fi
cmake --build "$bld" --target quibbo

# The page: our own index.html, the game, and the assets in two packages: what the
# welcome screen needs, then the level pictures, fetched once the game runs. The
# colour-emoji font stays out: the game draws its pictures from files.
out="$root/build/web"
mkdir -p "$out"
cp "$root/web/index.html" "$bld/quibbo.js" "$bld/quibbo.wasm" "$out/"
packager=/usr/share/emscripten/tools/file_packager.py
# Pictures the code names itself (coins, keys, hint icons, ...) are needed at once;
# the level pictures can follow.
ui_pictures=($(grep -rhoE '"Emojis/[0-9a-f_-]+\.webp"' "$root/src" | tr -d '"' | sort -u))
core=()
for entry in "$root"/assets/*; do
  name="$(basename "$entry")"
  [ "$name" = "Emojis" ] && continue
  core+=("assets/$name@/assets/$name")
done
later=(--exclude '*.md')
for p in "${ui_pictures[@]}"; do
  [ -f "$root/assets/$p" ] || continue
  core+=("assets/$p@/assets/$p")
  later+=(--exclude "*/$(basename "$p")")
done
(cd "$root" && python3 "$packager" "$out/core.data" --preload "${core[@]}" \
   --exclude '*NotoColorEmoji*' --exclude '*.md' --js-output="$out/core.js" --no-node >/dev/null)
(cd "$root" && python3 "$packager" "$out/pictures.data" --preload "assets/Emojis@/assets/Emojis" \
   "${later[@]}" --js-output="$out/pictures.js" --no-node >/dev/null)
echo "Built build/web/ ($(du -sh "$out" | cut -f1))"

if [ "$serve" = 1 ]; then
  port="${PORT:-8080}"
  echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec node "$root/tests/web/serve.mjs" "$out" "$port"
fi
