#!/usr/bin/env bash
# Installs the Debian packages of the named sets that are missing; does nothing when
# everything is there. Runs as root on Debian 12, or as a user with sudo.
#
#   scripts/install-deps.sh game          building and running the game (run.sh, build.sh)
#   scripts/install-deps.sh game test     ... and its tests (test.sh)
#
# Each command names the sets it needs: game (the game and the cloud service, which
# configure together), test, package, web, fuzz, perf, tools, format. To add a package, add it
# to the set of the command that needs it.
set -euo pipefail

# Building and running the game, and the cloud save service built beside it.
set_game=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libpugixml-dev
  libssl-dev libpq-dev libcpp-httplib-dev libmicrohttpd-dev
)
# The tests (scripts/test.sh): GoogleTest, the benchmarks built beside them, a virtual
# display for the window test, a PostgreSQL server that the cloud tests start privately,
# the package test's tools, the desktop metadata validators and systemd's checker of
# the service unit (systemd-analyze; a container may have no systemd).
set_test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb postgresql
  dpkg-dev file curl
  desktop-file-utils appstream-util systemd
)
# Building the Debian packages (scripts/package.sh).
set_package=(dpkg-dev file lintian)
# The browser build (scripts/web.sh): the compiler, the tools that unpack and prepare
# Debian's library sources, the browser its test drives, and Brotli for the page's
# pre-compressed files.
set_web=(emscripten dpkg-dev tcl chromium python3 brotli)
# Node may come from elsewhere than Debian; only a machine without it gets Debian's.
command -v node >/dev/null || set_web+=(nodejs)
command -v npm >/dev/null || set_web+=(npm)
# The fuzzers (scripts/fuzz.sh).
set_fuzz=(clang libclang-rt-14-dev)
# The performance table (scripts/perf.sh).
set_perf=(xvfb strace python3 libbenchmark-dev)
# The asset tools (tools/): the emoji font the pictures are drawn from, the fonts the
# shipped copies come from and the subsetter that makes them smaller, the picture and
# sound encoders.
set_tools=(libwebp-dev fonts-noto-color-emoji fonts-noto-core fonts-quicksand python3-fonttools vorbis-tools python3)
# The layout check (scripts/check_format.sh).
set_format=(clang-format)

[ $# -gt 0 ] || set -- game
packages=()
for set in "$@"; do
  [ -v "set_$set" ] || { echo "install-deps.sh: no set named $set" >&2; exit 2; }
  declare -n list="set_$set"
  packages+=("${list[@]}")
  unset -n list
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Several builds may install at once (worktrees, CI steps): wait for dpkg's lock
# instead of failing on it.
apt_opts=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${apt_opts[@]}" update -qq

# The tests need only PostgreSQL's programs: each starts a private server of its own.
# A machine that had no server gets none running, none enabled at boot and no cluster:
# no service starts during the installation, the package's first cluster is not
# made, and its service is disabled afterwards.
fresh_postgres=0
if [[ " ${missing[*]} " == *" postgresql "* ]] && ! compgen -G '/usr/lib/postgresql/*/bin/postgres' >/dev/null; then
  fresh_postgres=1
fi
cleanup=()
undo() { for f in "${cleanup[@]}"; do $SUDO rm -f "$f"; done; }
trap undo EXIT
if [ "$fresh_postgres" = 1 ]; then
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\n# No service starts while the build installs packages.\nexit 101\n' |
      $SUDO tee /usr/sbin/policy-rc.d >/dev/null
    $SUDO chmod 755 /usr/sbin/policy-rc.d
    cleanup+=(/usr/sbin/policy-rc.d)
  fi
  $SUDO mkdir -p /etc/postgresql-common/createcluster.d
  echo "create_main_cluster = false" | $SUDO tee /etc/postgresql-common/createcluster.d/quibbo-tests.conf >/dev/null
  cleanup+=(/etc/postgresql-common/createcluster.d/quibbo-tests.conf)
fi

$SUDO apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"

if [ "$fresh_postgres" = 1 ]; then
  $SUDO systemctl disable --quiet postgresql.service 2>/dev/null ||
    $SUDO update-rc.d postgresql disable >/dev/null 2>&1 || true
  echo "PostgreSQL's server programs are installed for the tests, which start private servers;" \
       "no cluster was made and its service is not enabled at boot."
fi
