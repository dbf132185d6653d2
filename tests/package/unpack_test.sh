#!/usr/bin/env bash
# Builds both Debian packages from a build folder with CPack, unpacks each into a
# temporary folder (dpkg-deb -x, nothing is installed on the machine) and runs what is
# inside: the game headless for three puzzles, the service on 127.0.0.1 for one save
# and one read. Usage: unpack_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
for tool in cpack dpkg-deb curl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
service_pid=
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# CPack copies the built programs (no rebuild) and strips them.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the packages"; }
game_deb=$(ls "$work"/out/quibbo_*.deb)
cloud_deb=$(ls "$work"/out/quibbo-cloud_*.deb)
dpkg-deb -x "$game_deb" "$work/game"
dpkg-deb -x "$cloud_deb" "$work/cloud"

# What a desktop expects to find, and the documents Debian expects in every package.
for f in game/usr/share/applications/quibbo.desktop \
         game/usr/share/metainfo/org.quibbo.Quibbo.metainfo.xml \
         game/usr/share/icons/hicolor/48x48/apps/quibbo.png \
         game/usr/share/icons/hicolor/256x256/apps/quibbo.png \
         game/usr/share/quibbo/fonts/NotoSans-Regular.ttf \
         game/usr/share/quibbo/icons/quibbo-128.png \
         game/usr/share/doc/quibbo/copyright \
         cloud/usr/bin/quibbo-cloud \
         cloud/usr/lib/systemd/system/quibbo-cloud.service \
         cloud/usr/share/doc/quibbo-cloud/copyright; do
  [ -s "$work/$f" ] || fail "$f is missing from its package"
done
grep -q "OPEN FONT LICENSE" "$work/game/usr/share/doc/quibbo/copyright" || fail "the copyright file lacks the font licence"
# The menu entry and the AppStream metadata pass Debian's validators (installed by the
# test command; both are needed, so a machine without them fails here).
for tool in desktop-file-validate appstream-util; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh test installs it)"
done
desktop-file-validate "$work/game/usr/share/applications/quibbo.desktop" ||
  fail "the desktop entry does not validate"
appstream-util validate-relax --nonet "$work/game/usr/share/metainfo/org.quibbo.Quibbo.metainfo.xml" ||
  fail "the AppStream metadata does not validate"
dpkg-deb -f "$game_deb" Depends | grep -q libsdl2 || fail "the game's dependencies were not computed"
dpkg-deb -f "$cloud_deb" Depends | grep -q libsqlite3 || fail "the service's dependencies were not computed"

# The unpacked game finds its assets from its own place (bin/../share/quibbo); it runs
# from an empty folder so that nothing of the source tree can stand in for them.
game_exe=
for exe in "$work"/game/usr/games/quibbo "$work"/game/usr/bin/quibbo; do
  [ -x "$exe" ] && game_exe=$exe
done
[ -n "$game_exe" ] || fail "no quibbo program in the game package"
mkdir "$work/cwd"
summary=$(cd "$work/cwd" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$game_exe" --headless --data-dir "$work/data" --seed 1 --autoplay 3 2>"$work/game.log") ||
  { tail -n 20 "$work/game.log"; fail "the unpacked game failed: $summary"; }
echo "$summary" | grep -q '"solved":3' || fail "the unpacked game did not solve 3 puzzles: $summary"

# The service unit parses cleanly and keeps its exposure at 2.0 at most (systemd's own
# checker, 0 to 10; its threshold counts tenths). Installed by the test command too.
command -v systemd-analyze >/dev/null || fail "systemd-analyze is not installed (scripts/install-deps.sh test installs it)"
sed "s#/usr/bin/quibbo-cloud#$work/cloud/usr/bin/quibbo-cloud#" \
  "$work/cloud/usr/lib/systemd/system/quibbo-cloud.service" >"$work/quibbo-cloud.service"
if systemd-analyze verify --man=no "$work/quibbo-cloud.service" 2>&1 | grep "quibbo-cloud.service:[0-9]"; then
  fail "systemd finds faults in the service unit"
fi
systemd-analyze security --offline=yes --threshold=20 --no-pager "$work/quibbo-cloud.service" >"$work/security.txt" 2>&1 ||
  { tail -n 3 "$work/security.txt"; fail "the service unit's exposure is above 2.0"; }

# The unpacked service: one save and the read that gets it back.
credential="test-credential-$$"
# The log exists before the service starts: the background job opens it only once it
# runs, and on a busy machine the loop below may read first.
: >"$work/service.log"
QUIBBO_CLOUD_CREDENTIAL="$credential" "$work/cloud/usr/bin/quibbo-cloud" \
  --db "$work/saves.db" --host 127.0.0.1 --port 0 >"$work/service.log" 2>&1 &
service_pid=$!
port=
for _ in $(seq 600); do  # until it listens or ends; a minute at most on a busy machine
  port=$(sed -n 's#.*listening on http://127.0.0.1:\([0-9]*\).*#\1#p' "$work/service.log")
  [ -n "$port" ] && break
  kill -0 "$service_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/service.log"; fail "the unpacked service did not start"; }
post() {
  curl -sS --max-time 10 -H "Authorization: Basic $credential" -H "Content-Type: application/json" \
    -d "$2" "http://127.0.0.1:$port$1"
}
key='"appID":"quibbo","authP":"fb","usrID":"unpacked"'
post /saveData "{$key,\"coins\":321,\"no_ad\":1,\"pos\":7}" >/dev/null || fail "the save was refused"
got=$(post /getData "{$key}") || fail "the read was refused"
echo "$got" | grep -q '"coins":321' || fail "the read did not return the save: $got"
kill "$service_pid"
wait "$service_pid" || fail "the service did not stop cleanly on SIGTERM"
service_pid=
echo "packages unpacked and run: $(basename "$game_deb") $(basename "$cloud_deb")"
