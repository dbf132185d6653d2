#!/usr/bin/env bash
# Builds the Debian packages quibbo (the game) and quibbo-cloud (the cloud save
# service) into build-package/, then checks them with lintian (any error fails).
# Installs missing packages first, like the other scripts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-package"
"$root/scripts/install-deps.sh" game package

# Reproducible packages: every time stamp in them is the last commit's, and no build
# path reaches the programs, so two clones of one commit give the same bytes.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || stat -c %Y "$root/CMakeLists.txt")"
fi
export SOURCE_DATE_EPOCH
# Debian's hardening flags (stack protector, fortify, read-only relocations, PIE).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS) -ffile-prefix-map=$root=."
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"

# Built for size on top of them (-Os comes after Debian's -O2 and wins; link-time
# optimisation; unused sections dropped), so that the package installs within 6 MB.
# Configured on every run with the flags spelt out, so a folder made before takes them
# too.
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DQUIBBO_BUILD_TESTS=OFF -DQUIBBO_BUILD_BENCH=OFF -DQUIBBO_BUILD_TOOLS=OFF \
  -DQUIBBO_GAME_BINDIR=games -DQUIBBO_SYSCONFDIR=/etc -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON \
  -DCMAKE_C_FLAGS="$CFLAGS -ffunction-sections -fdata-sections" \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS -ffunction-sections -fdata-sections" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS -Wl,--gc-sections" >/dev/null
cmake --build "$out" --parallel "${@}"
rm -f "$out"/*.deb
(cd "$out" && cpack --config CPackConfig.cmake)

debs=("$out"/quibbo_*.deb "$out"/quibbo-cloud_*.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error "${debs[@]}"
fi
printf 'built %s\n' "${debs[@]}"
