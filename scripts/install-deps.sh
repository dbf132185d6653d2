#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Runs as root on Debian 12; does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libmicrohttpd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libwebp-dev fonts-noto-core fonts-noto-color-emoji fonts-quicksand
  xvfb vorbis-tools strace
  libssl-dev libpq-dev postgresql
  clang libclang-rt-14-dev
  libpugixml-dev
  dpkg-dev file lintian curl
)

# The browser build (scripts/web.sh, QUIBBO_WEB=1) adds the compiler, the tools that
# unpack and prepare Debian's library sources, and the browser its test drives.
if [ "${QUIBBO_WEB:-0}" = 1 ]; then
  PACKAGES+=(emscripten dpkg-dev tcl chromium)
  # Node may come from elsewhere than Debian; only a machine without it gets Debian's.
  command -v node >/dev/null || PACKAGES+=(nodejs)
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# apt-get source needs deb-src entries: the same suites as the machine's deb entries.
need_src=0
if [ "${QUIBBO_WEB:-0}" = 1 ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi

if [ ${#missing[@]} -eq 0 ] && [ "$need_src" = 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
if [ "$need_src" = 1 ]; then
  echo "Adding deb-src entries for the machine's Debian suites"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" | $SUDO tee "/etc/apt/sources.list.d/quibbo-src-$(basename "$f")" >/dev/null
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/quibbo-src.list >/dev/null
  fi
fi
echo "Installing: ${missing[*]:-(sources only)}"
export DEBIAN_FRONTEND=noninteractive
# Several builds may install at once (worktrees, CI steps): wait for dpkg's lock
# instead of failing on it.
apt_opts=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${apt_opts[@]}" update -qq
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
