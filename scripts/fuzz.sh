#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer), SECONDS each (30 by default), starting from the seed
# corpora in fuzz/corpus/. Builds into build-fuzz/; what a run finds goes to
# build-fuzz/findings/<fuzzer>/. Prints one line per fuzzer with its executions and
# findings; exits 1 when there is a finding.
#
#   scripts/fuzz.sh [SECONDS] [FUZZER...]     e.g. scripts/fuzz.sh 600 record_file
#   scripts/fuzz.sh --seeds [FUZZER...]       each seed once, nothing new (the test run's check)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds_only=0
if [ "${1:-}" = --seeds ]; then
  seeds_only=1
  seconds=0
else
  seconds="${1:-30}"
fi
shift || true
"$root/scripts/install-deps.sh" game fuzz
build="$root/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIBBO_FUZZ=ON -DQUIBBO_BUILD_TESTS=OFF -DQUIBBO_BUILD_BENCH=OFF -DQUIBBO_BUILD_TOOLS=OFF
fi
cmake --build "$build" --target fuzzers --parallel

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*_fuzzer.cpp; do names+=("$(basename "$f" _fuzzer.cpp)"); done
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
found=0
for name in "${names[@]}"; do
  work="$build/corpus/$name" findings="$build/findings/$name"
  if [ "$seeds_only" = 1 ]; then
    # Only this run's findings count: a finding kept from a long run stays where it is.
    findings="$build/seed-findings/$name"
    rm -rf "$findings"
  fi
  mkdir -p "$work" "$findings"
  log="$findings.log"
  # New inputs go to the work corpus; the seeds in the repository stay as they are.
  set +e
  if [ "$seeds_only" = 1 ]; then
    "$build/fuzz/${name}_fuzzer" -runs=0 "$root/fuzz/corpus/$name" \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  else
    "$build/fuzz/${name}_fuzzer" "$work" "$root/fuzz/corpus/$name" -max_total_time="$seconds" \
      -max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  fi
  status=$?
  set -e
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  crashes="$(find "$findings" -type f | wc -l)"
  if [ "$seeds_only" = 1 ]; then
    echo "fuzz $name: ${runs:-?} seeds, $crashes findings (exit $status)"
  else
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, $crashes findings (exit $status)"
  fi
  if [ "$status" != 0 ] || [ "$crashes" != 0 ]; then
    found=1
    grep -m 5 -E 'ERROR|SUMMARY|runtime error' "$log" || true
  fi
done
exit "$found"
