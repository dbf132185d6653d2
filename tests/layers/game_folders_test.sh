#!/usr/bin/env bash
# The direction of the game's folders (docs/architecture.md): state/ includes no screen
# folder (boot/, puzzle/, rewards/) and no ui/; ui/ and services/ include no screen
# folder. The build cannot see folders inside one library, so this looks at
# the includes themselves.
# usage: game_folders_test.sh SOURCE_DIR
set -euo pipefail
game="$1/src/game"
bad=0
check() {  # folder, pattern of the folders it must not include
  local hits
  hits="$(grep -rnE "#include \"game/($2)/" "$game/$1" || true)"
  if [ -n "$hits" ]; then
    echo "game/$1 includes a folder above it:"
    echo "$hits"
    bad=1
  fi
}
check state 'boot|puzzle|rewards|ui'
check ui 'boot|puzzle|rewards'
check services 'boot|puzzle|rewards'
exit "$bad"
