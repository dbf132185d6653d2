#!/usr/bin/env bash
# Builds everything and runs every test without a display or a sound card: first the
# plain build (build/), run as root also once as the unprivileged user nobody (so no
# test passes only because root may write anything), again in two shuffled orders many
# tests to a process (scripts/shuffled_tests.sh), and the short form of the kill
# test, then the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, without the benchmarks and asset tools).
# QUIBBO_SANITIZE_RUN=0 leaves the sanitizer run out, QUIBBO_USER_RUN=0 the run as nobody.
# Then every fuzzer reads its seed corpus once (clang, build-fuzz/), so a reader that
# fails on its own seeds fails the run; QUIBBO_FUZZ_SEEDS=0 leaves that out.
# Before anything, the C++ layout is checked against .clang-format.
# QUIBBO_WEB_TESTS=1 also builds the browser version and plays it in headless Chromium.
# QUIBBO_CLUSTER_TESTS=1 also runs the cloud service's failover drill once at the end
# (scripts/cloud-cluster.sh, which installs what it needs; about 95 s).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The drill runs once, below, not in every pass over the tests.
cluster_tests="${QUIBBO_CLUSTER_TESTS:-0}"
unset QUIBBO_CLUSTER_TESTS
"$root/scripts/install-deps.sh" game test
# Every C++ file as .clang-format lays it out (QUIBBO_FORMAT_CHECK=0 leaves it out).
if [ "${QUIBBO_FORMAT_CHECK:-1}" = 1 ]; then
  "$root/scripts/install-deps.sh" format
  "$root/scripts/check_format.sh"
fi
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(nproc)"
(cd "$root/build" && ctest --output-on-failure --timeout 600 --no-tests=error -j "$jobs")
if [ "$(id -u)" = 0 ] && [ "${QUIBBO_USER_RUN:-1}" != 0 ]; then
  # A checkout that other users cannot reach even through a mount namespace of the run's
  # own (a container without them) is said, not failed: the run needs the tree.
  status=0
  "$root/tools/test_as_user.sh" "$root/build" nobody -j "$jobs" || status=$?
  if [ "$status" = 3 ]; then
    echo "test.sh: the run as nobody was left out: move the checkout where other users can read it"
  elif [ "$status" != 0 ]; then
    exit "$status"
  fi
fi
# The same tests many to a process, in two shuffled orders: no test leans on another.
"$root/scripts/shuffled_tests.sh" "$root/build"
"$root/tools/kill_test.sh" --kills 30 --exe "$root/build/quibbo"

if [ "${QUIBBO_SANITIZE_RUN:-1}" != 0 ]; then
  if [ ! -f "$root/build-asan/build.ninja" ]; then
    cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUIBBO_SANITIZE=ON -DQUIBBO_BUILD_BENCH=OFF -DQUIBBO_BUILD_TOOLS=OFF
  fi
  cmake --build "$root/build-asan" --parallel
  # Any finding stops the test that made it; leaks are findings too.
  (
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    cd "$root/build-asan" && ctest --output-on-failure --timeout 900 --no-tests=error -j "$jobs"
  )
fi

if [ "${QUIBBO_FUZZ_SEEDS:-1}" != 0 ]; then
  "$root/scripts/fuzz.sh" --seeds
fi

if [ "${QUIBBO_WEB_TESTS:-0}" = 1 ]; then
  "$root/scripts/web.sh" --build-only
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error && node play_test.mjs && node update_test.mjs)
fi

if [ "$cluster_tests" = 1 ]; then
  QUIBBO_CLUSTER_TESTS=1 "$root/build/tests/cloud_tests" --gtest_filter='FailoverDrill.*'
fi
