#!/usr/bin/env bash
# Runs a build's test suite as an unprivileged user (root only), so that no test
# passes only because root may write where nobody else may.
#
#   tools/test_as_user.sh BUILD_DIR [USER] [CTEST OPTIONS...]     USER: nobody by default
#
# The test list is copied (without the object files) into a temporary folder that
# the user owns, where the tests run and write; the programs and the sources they
# read stay where they are and are only read. Exits 3, running nothing, when the user
# cannot reach the sources (a checkout in a folder closed to other users).
set -euo pipefail
build="$(cd "$1" && pwd)"
user="${2:-nobody}"
shift 2 || shift $#
[ "$(id -u)" = 0 ] || { echo "test_as_user.sh: runs as root (it changes to $user)" >&2; exit 2; }
group="$(id -gn "$user")"
as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups)
# The user must be able to read the sources and run the programs where they are.
probe="$(grep -o '^CMAKE_HOME_DIRECTORY:INTERNAL=.*' "$build/CMakeCache.txt" | cut -d= -f2-)"
if ! "${as_user[@]}" test -r "$probe/assets/levels/EN.json" -a -x "$build/quibbo"; then
  echo "test_as_user.sh: $user cannot read $probe or run $build/quibbo (a folder on the way is" \
       "closed to other users); the suite did not run as $user" >&2
  exit 3
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/quibbo-as-$user.XXXXXX")"
trap 'rm -rf "$work"' EXIT
tar -C "$build" --exclude='*.o' --exclude='*.a' --exclude='./Testing' -cf - . | tar -C "$work" -xf -
# The tests' lists name the build folder: they run in the copy, the programs they
# start are the copy's.
grep -rlF --include='*.cmake' "$build" "$work" | xargs -r sed -i "s#$build#$work#g"
mkdir -p "$work/home" "$work/tmp"
chown -R "$user:$group" "$work"
echo "The plain suite again as $user (uid $(id -u "$user"))"
(cd "$work" && "${as_user[@]}" env HOME="$work/home" TMPDIR="$work/tmp" USER="$user" LOGNAME="$user" \
   ctest --output-on-failure --timeout 600 --no-tests=error "$@")
