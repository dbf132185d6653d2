#!/usr/bin/env bash
# Builds the game and starts it; any arguments go to the game (see README).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" --target quibbo
exec "$root/build/quibbo" "$@"
