#!/usr/bin/env bash
# Runs a build's test suite as an unprivileged user (root only), so that no test
# passes only because root may write where nobody else may.
#
#   tools/test_as_user.sh BUILD_DIR [USER] [CTEST OPTIONS...]     USER: nobody by default
#
# The test list is copied (without the object files) into a temporary folder that
# the user owns, where the tests run and write; the programs and the sources they
# read stay where they are and are only read. A checkout below a folder closed to other
# users (/root, a home of mode 0700) is reached in a mount namespace of the run's own,
# where that folder is an open empty one holding just the checkout, at the same path
# (a build folder outside the checkout must be open to the user).
# Exits 3, running nothing, when the user still cannot reach the sources (no mount
# namespaces here, or the checkout itself is closed).
set -euo pipefail
build="$(cd "$1" && pwd)"
user="${2:-nobody}"
shift 2 || shift $#
[ "$(id -u)" = 0 ] || { echo "test_as_user.sh: runs as root (it changes to $user)" >&2; exit 2; }
group="$(id -gn "$user")"
as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups)
# The user must be able to read the sources and run the programs where they are.
source="$(grep -o '^CMAKE_HOME_DIRECTORY:INTERNAL=.*' "$build/CMakeCache.txt" | cut -d= -f2-)"
reachable() { "${as_user[@]}" test -r "$source/assets/levels/EN.json" -a -x "$build/quibbo"; }
# The first folder on the way to PATH that the user cannot enter, if any.
closed_folder() {
  local d="" part
  local IFS=/
  for part in ${1#/}; do
    d="$d/$part"
    "${as_user[@]}" test -x "$d" || { echo "$d"; return; }
  done
}
# In a mount namespace of this run only: the closed folder on the way to PATH becomes an
# empty open one (a tmpfs) in which PATH itself is mounted again.
open_way_to() {
  local closed rel kept
  closed="$(closed_folder "$1")"
  [ -n "$closed" ] && [ "$closed" != "$1" ] || return 0
  rel="${1#"$closed"/}"
  kept="$(mktemp -d)"
  mount --bind "$closed" "$kept"
  mount -t tmpfs -o mode=0755,size=1m tmpfs "$closed"
  mkdir -p "$closed/$rel"
  mount --bind "$kept/$rel" "$closed/$rel"
  umount "$kept" && rmdir "$kept"
}
if ! reachable; then
  if [ -z "${QUIBBO_AS_USER_OPENED:-}" ] && unshare -m true 2>/dev/null; then
    QUIBBO_AS_USER_OPENED=1 exec unshare -m --propagation private "$0" "$build" "$user" "$@"
  fi
  [ -z "${QUIBBO_AS_USER_OPENED:-}" ] || open_way_to "$source"
fi
if ! reachable; then
  echo "test_as_user.sh: $user cannot read $source or run $build/quibbo (a folder on the way is" \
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
