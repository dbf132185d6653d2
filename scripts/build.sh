#!/usr/bin/env bash
# Configures (once) and builds everything into build/. Incremental on later runs.
# Installs what building the game needs; the tests and benchmarks are built when what
# they need is installed too (scripts/test.sh installs it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
"$root/scripts/install-deps.sh" game
# Configured again when packages were installed since a configuration that left
# something out for want of them.
if [ ! -f "$build/build.ninja" ] ||
   { [ -f "$build/missing-parts.txt" ] && [ /var/lib/dpkg/status -nt "$build/missing-parts.txt" ]; }; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "${@}"
