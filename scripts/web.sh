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

"$root/scripts/install-deps.sh" game web

# emcc's JavaScript tools look for Debian's node modules (acorn and friends) here.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

src="$root/build/web-src"
if [ ! -f "$src/.complete" ]; then
  echo "Fetching the libraries' Debian sources into build/web-src/"
  # apt-get source needs deb-src entries. A machine without any gets its own suites'
  # for the fetch (one file in /etc/apt/sources.list.d/, said here), removed after it.
  added=()
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    SUDO=; [ "$(id -u)" = 0 ] || SUDO=sudo
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed 's/^Types:.*/Types: deb-src/' "$f" | $SUDO tee "/etc/apt/sources.list.d/quibbo-src-$(basename "$f")" >/dev/null
      added+=("/etc/apt/sources.list.d/quibbo-src-$(basename "$f")")
    done
    if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/quibbo-src.list >/dev/null
      added+=(/etc/apt/sources.list.d/quibbo-src.list)
    fi
    echo "Added for the fetch (removed after it): ${added[*]}"
    drop_sources() {
      $SUDO rm -f "${added[@]}"
      $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq || true
    }
    trap drop_sources EXIT
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -qq libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype libwebp sqlite3 \
     zlib libogg libvorbis pugixml >/dev/null)
  if [ ${#added[@]} -gt 0 ]; then
    drop_sources
    trap - EXIT
    echo "Removed the deb-src entries again"
  fi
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

# The page: our own index.html, its manifest and icons, the game, and the assets in two
# packages: what the welcome screen needs, then the level pictures, fetched once the
# start-up is over. The colour-emoji font stays out: the game draws its pictures from files.
# Made afresh each time, so no file of an older build stays beside the new ones.
out="$root/build/web"
rm -rf "$out"
mkdir -p "$out/icons" "$out/licenses"
cp "$root/web/index.html" "$root/web/manifest.webmanifest" "$bld/quibbo.js" "$bld/quibbo.wasm" "$out/"
# The manifest's icons: the usual 192 (drawn by the icon's own tool) and 512.
python3 "$root/tools/make_icon.py" --out "$out/icons" --sizes 192 >/dev/null
cp "$root/assets/icons/quibbo-512.png" "$out/icons/"
# The fonts' licences go with the page, beside it: the game never reads them.
cp "$root"/assets/fonts/LICENSE-* "$out/licenses/"
packager=/usr/share/emscripten/tools/file_packager.py
# Pictures the code names itself (coins, keys, hint icons, ...) and the emoji of the
# game's own texts are needed at once; the level pictures can follow. The icons stay
# out: the page's own are files beside it.
ui_pictures=($({ grep -rhoE '"Emojis/[0-9a-f_-]+\.webp"' "$root/src" | tr -d '"'; python3 "$root/tools/text_pictures.py"; } | sort -u))
core=()
for entry in "$root"/assets/*; do
  name="$(basename "$entry")"
  case "$name" in
    Emojis | icons) ;;
    *) core+=("assets/$name@/assets/$name") ;;
  esac
done
later=(--exclude '*.md')
for p in "${ui_pictures[@]}"; do
  [ -f "$root/assets/$p" ] || continue
  core+=("assets/$p@/assets/$p")
  later+=(--exclude "*/$(basename "$p")")
done
# The data files are named relative to the checkout: the packager writes the name into
# the page's loader, which players download, and no path of the build machine belongs there.
rel="${out#"$root"/}"
(cd "$root" && python3 "$packager" "$rel/core.data" --preload "${core[@]}" \
   --exclude '*NotoColorEmoji*' --exclude '*.md' --exclude '*/LICENSE-*' \
   --js-output="$out/core.js" --no-node >/dev/null)
(cd "$root" && python3 "$packager" "$rel/pictures.data" --preload "assets/Emojis@/assets/Emojis" \
   "${later[@]}" --js-output="$out/pictures.js" --no-node >/dev/null)

# The service worker of this build: every file it keeps with its SHA-256, and the
# build's name, a digest of them all (a new build is a new worker and a new cache).
files="$(cd "$out" && find . -type f ! -name sw.js | sed 's|^\./||' | sort | xargs sha256sum)"
{
  echo "const BUILD = '$(echo "$files" | sha256sum | cut -c1-16)';"
  echo "const FILES = ["
  echo "$files" | awk '{ printf "  [\x27%s\x27, \x27%s\x27],\n", $2, $1 }'
  echo "];"
  cat "$root/web/sw.js"
} >"$out/sw.js"

# Pre-compressed copies (Brotli at its best, gzip for the rest) beside every file that
# shrinks by a tenth or more; the server sends them to a browser that accepts them.
for f in "$out"/*.html "$out"/*.js "$out"/*.wasm "$out"/*.data "$out"/*.webmanifest; do
  gzip -9 -n -k -f "$f"
  if [ $(($(stat -c%s "$f.gz") * 10)) -gt $(($(stat -c%s "$f") * 9)) ]; then
    rm "$f.gz"
    continue
  fi
  brotli -q 11 -k -f "$f" &
done
wait
echo "Built build/web/ ($(du -sh --apparent-size --exclude='*.gz' --exclude='*.br' "$out" | cut -f1);" \
  "$(cat "$out"/*.br 2>/dev/null | wc -c) bytes of Brotli copies)"

if [ "$serve" = 1 ]; then
  port="${PORT:-8080}"
  echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec node "$root/tests/web/serve.mjs" "$out" "$port"
fi
