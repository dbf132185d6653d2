#!/usr/bin/env bash
# The game in a real window under Xvfb: F11 and Alt+Enter switch full screen, the
# window's size, place and full-screen state come back at the next start, a damaged
# or unreachable saved place falls back to a sensible one, and Ctrl+Q quits.
# Usage: window_test.sh QUIBBO_EXE. Skipped (77) where Xvfb cannot start.
set -euo pipefail
exe="$1"
screen="1280x1024x24"
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
work="$(mktemp -d)"
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One X server for every run; it picks a free display itself and names it.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "SKIP: Xvfb does not start here"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"

# Runs the game in a window with a script; its output (the `window` lines) is kept.
run() {  # DATA_DIR SCRIPT_LINES...
  local data="$1"; shift
  printf '%s\n' "$@" >"$work/script.txt"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe" --data-dir "$data" --seed 1 --script "$work/script.txt" >"$work/out.txt" 2>"$work/err.txt" ||
    { tail -n 20 "$work/err.txt"; fail "the game failed on: $*"; }
}
expect_line() {  # N EXPECTED: the N-th window line of the last run
  local got
  got=$(grep '^{"width"' "$work/out.txt" | sed -n "$1p")
  [ "$got" = "$2" ] || fail "window line $1: expected $2, got ${got:-nothing}"
}
expect_file() {  # DATA_DIR EXPECTED: the remembered window
  local got
  got=$(cat "$1/window.json")
  [ "$got" = "$2" ] || fail "window.json: expected $2, got $got"
}

# F11 goes full screen over the whole screen, and a restart comes back full screen;
# F11 again brings back the window it had before; Alt+Enter does the same as F11.
d="$work/f11"
run "$d" "wait 0.5" "window" "key F11" "wait 1" "window" "quit"
expect_line 1 '{"width":450,"height":720,"x":415,"y":152,"fullscreen":false}'
expect_line 2 '{"width":1280,"height":1024,"x":0,"y":0,"fullscreen":true}'
expect_file "$d" '{"fullscreen":true,"height":720,"width":450,"x":415,"y":152}'
run "$d" "wait 0.5" "window" "key F11" "wait 1" "window" "key Alt+Return" "wait 1" "window" "quit"
expect_line 1 '{"width":1280,"height":1024,"x":0,"y":0,"fullscreen":true}'
expect_line 2 '{"width":450,"height":720,"x":415,"y":152,"fullscreen":false}'
expect_line 3 '{"width":1280,"height":1024,"x":0,"y":0,"fullscreen":true}'

# A saved window opens where it was left; one the screens no longer show, or a
# damaged file, does not keep the window out of sight.
cases=(
  'kept|{"width":520,"height":832,"x":40,"y":30,"fullscreen":false}|{"width":520,"height":832,"x":40,"y":30,"fullscreen":false}'
  'off every screen|{"width":520,"height":832,"x":5000,"y":-3000,"fullscreen":false}|{"width":520,"height":832,"x":380,"y":96,"fullscreen":false}'
  'larger than the screen|{"width":3000,"height":4000,"x":0,"y":0,"fullscreen":false}|{"width":1280,"height":1024,"x":0,"y":0,"fullscreen":false}'
  'damaged|{"width":52|{"width":450,"height":720,"x":415,"y":152,"fullscreen":false}'
)
for c in "${cases[@]}"; do
  IFS='|' read -r what saved expected <<<"$c"
  d="$work/case-${what// /-}"
  mkdir -p "$d"
  printf '%s' "$saved" >"$d/window.json"
  run "$d" "wait 0.5" "window" "quit"
  expect_line 1 "$expected" || fail "case $what"
done

# Ctrl+Q quits at once: nothing after it runs, and the exit is clean.
run "$work/quit" "wait 0.5" "key Ctrl+Q" "window"
[ -z "$(grep '^{"width"' "$work/out.txt" || true)" ] || fail "the script went on after Ctrl+Q"
echo "window keys and remembered window: all cases pass"
