#!/usr/bin/env bash
# Replays every seed corpus, then fuzzes each target for SECONDS (default 10), two targets at a time.
#   bash tests/fuzz/run.sh BUILD_DIR [SECONDS]
# BUILD_DIR is a build made with -DPALMORA_FUZZ=ON (clang). New inputs the fuzzer finds go to
# BUILD_DIR/fuzz/found/<target>, a crashing input to BUILD_DIR/fuzz/crashes/ (add it to
# tests/fuzz/corpus/<target>/ with the fix). Ends with one line per target and "fuzz: N passed, N failed".
# A long run for whoever wants one: bash tests/fuzz/run.sh build-check 3600
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-10}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
targets=(settings profile besttimes levels items texts splash png jpeg ogg font script)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$build/fuzz/crashes" "$build/fuzz/logs"

one() {
  local t=$1 exe=$build/fuzz/fuzz_$1 corpus=$here/corpus/$1 found=$build/fuzz/found/$1
  local log=$build/fuzz/logs/$t.log
  mkdir -p "$found"
  if ! "$exe" -runs=0 -artifact_prefix="$build/fuzz/crashes/$t-" "$corpus" >"$log" 2>&1; then
    echo "fuzz $t: FAILED replaying the corpus (log $log)"
    return 1
  fi
  if ! "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz/crashes/$t-" "$found" "$corpus" >>"$log" 2>&1; then
    echo "fuzz $t: FAILED (log $log)"
    return 1
  fi
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$')
  echo "fuzz $t: ${runs:-0} executions in ${seconds} s, $(ls "$corpus" | wc -l) seeds, no report"
}

passed=0
failed=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for t in "${targets[@]:i:2}"; do
    one "$t" >"$build/fuzz/logs/$t.result" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    if wait "$pid"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
  for t in "${targets[@]:i:2}"; do cat "$build/fuzz/logs/$t.result"; done
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
