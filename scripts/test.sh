#!/usr/bin/env bash
# Builds everything and runs every test without a display or a sound card.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$root/build"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
