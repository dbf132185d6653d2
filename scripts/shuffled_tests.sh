#!/usr/bin/env bash
# Runs each test executable of a build in one process per shard with the tests in a
# shuffled order, once for each seed, so a test that leans on state an earlier test
# left behind fails here (ctest's one process per test hides that). The seeds are
# printed; a failure is repeated with
#   build/tests/<name> --gtest_shuffle --gtest_random_seed=<seed>
# (with GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX as printed for a shard).
#
# usage: scripts/shuffled_tests.sh BUILD_DIR [SEED...]   (default seeds: 1 and 2027)
set -euo pipefail
build="$1"
shift
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2027)
shards="${QUIBBO_SHUFFLE_SHARDS:-$(nproc)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

status=0
for seed in "${seeds[@]}"; do
  echo "shuffled tests: seed $seed, $shards shards"
  pids=()
  names=()
  for exe in "$build"/tests/*_tests; do
    [ -x "$exe" ] || continue
    for ((i = 0; i < shards; i++)); do
      log="$logs/$(basename "$exe").$seed.$i"
      GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
        "$exe" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$log" 2>&1 &
      pids+=($!)
      names+=("$log")
    done
  done
  for k in "${!pids[@]}"; do
    if ! wait "${pids[$k]}"; then
      status=1
      echo "FAILED: ${names[$k]##*/} (executable.seed.shard of $shards)"
      grep -E '^\[  FAILED  \]|Failure|error:' "${names[$k]}" | head -40 || true
    fi
  done
done
exit "$status"
