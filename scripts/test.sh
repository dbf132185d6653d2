#!/usr/bin/env bash
# Builds everything and runs every test without a display or a sound card.
# QUIBBO_WEB_TESTS=1 also builds the browser version and plays it in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
(cd "$root/build" && ctest --output-on-failure --timeout 600 -j "$(nproc)")

if [ "${QUIBBO_WEB_TESTS:-0}" = 1 ]; then
  "$root/scripts/web.sh" --build-only
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error && node play_test.mjs)
fi
