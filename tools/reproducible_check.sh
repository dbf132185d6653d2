#!/usr/bin/env bash
# Checks that the Debian packages are reproducible: clones the repository's HEAD
# twice, into folders of different names, builds the packages in each with
# scripts/package.sh and compares the .deb files byte for byte. Prints one line per
# package; exits 1 when any differs (and lists the differing members where it can).
# Two full Release builds: several minutes.
#
#   tools/reproducible_check.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/quibbo-repro.XXXXXX")"
trap 'rm -rf "$work"' EXIT
commit="$(git -C "$root" rev-parse HEAD)"
for name in first second-clone; do
  git clone -q --no-hardlinks --no-checkout "$root" "$work/$name"
  git -C "$work/$name" checkout -q "$commit"
  "$work/$name/scripts/package.sh" >"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; exit 1; }
done
status=0
for deb in "$work"/first/build-package/*.deb; do
  other="$work/second-clone/build-package/$(basename "$deb")"
  if cmp -s "$deb" "$other"; then
    echo "same: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
  else
    status=1
    echo "DIFFERENT: $(basename "$deb")"
    for d in "$deb" "$other"; do
      mkdir -p "$d.x" && (cd "$d.x" && ar x "$d" && mkdir data && tar -xf data.tar.* -C data)
    done
    diff -rq "$deb.x" "$other.x" || true
  fi
done
exit "$status"
