#!/usr/bin/env bash
# The manual pages keep up with the programs: every option that a program's --help
# names is on its page, and each page has its environment and exit status sections
# (and no mark-up fault, where groff is installed).
# Usage: manual_pages_test.sh GAME_EXE CLOUD_EXE SOURCE_DIR
set -euo pipefail
game="$1" cloud="$2" pages="$3/packaging"
fail=0
check() {
  local exe="$1" page="$2" opt escaped
  for opt in $("$exe" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    escaped="${opt//-/\\-}"
    grep -qF -- "$escaped" "$page" || { echo "FAIL: $(basename "$page") lacks $opt"; fail=1; }
  done
  for section in OPTIONS ENVIRONMENT "EXIT STATUS" FILES; do
    grep -qx "\.SH \"\?$section\"\?" "$page" || { echo "FAIL: $(basename "$page") has no $section section"; fail=1; }
  done
  if command -v groff >/dev/null; then
    local said
    said="$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)"
    [ -z "$said" ] || { echo "FAIL: groff on $(basename "$page"): $said"; fail=1; }
  fi
}
check "$game" "$pages/quibbo.6"
check "$cloud" "$pages/quibbo-cloud.8"
[ "$fail" = 0 ] && echo "the manual pages name every option of --help"
exit "$fail"
