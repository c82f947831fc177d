#!/usr/bin/env bash
# Palmora set-up: installs the missing Debian packages, builds the game and its data folder, then
#   bash setup.sh play   starts the game from build/game/
#   bash setup.sh test   runs the whole test suite headless, then again built with the sanitizers,
#                        then the fuzz targets; ends with "N passed, N failed" (test cases)
#   bash setup.sh build  only builds
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"
what=${1:-play}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < tools/packages.txt
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# The compiler cache (tools/packages.txt) makes a build of sources it has seen before nearly free.
compiler_launcher() {
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
}

build() {
  local jobs launcher
  jobs=$(nproc 2>/dev/null || echo 2)
  compiler_launcher
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build build -j "$jobs"
}

# The checking build in build-check/: clang, AddressSanitizer and UndefinedBehaviorSanitizer in the
# game, the tools and the tests (the first report stops the program), and the libFuzzer targets. Its
# data folder is the release build's pictures and sounds, copied: painting them again under the
# sanitizers takes minutes, and the generators' tests run a sample of them there.
build_check() {
  local jobs launcher
  jobs=$(nproc 2>/dev/null || echo 2)
  compiler_launcher
  cmake -S . -B build-check -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DPALMORA_SANITIZE=ON -DPALMORA_FUZZ=ON "${launcher[@]}" \
    -DPALMORA_DATA_FROM="$here/build/game" >/dev/null
  cmake --build build-check -j "$jobs"
}

# Runs one build folder's suite: each test program runs its cases in one process and its few long
# cases each in a process of their own (tests/register_cases.cmake), the quick programs first (label
# fast), then the rest. Sets counts to "passed failed" of the test cases, read from gtest's reports;
# a test that is no test program, or a program that ended without its report, counts as one.
suite() {
  local dir=$1 log=$1/ctest.log phase
  rm -rf "$dir/test-results"
  : >"$log"
  for phase in "-L fast" "-LE fast"; do
    # $phase unquoted: it is two words
    (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
       ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
       ctest -j "$(nproc 2>/dev/null || echo 2)" $phase --output-on-failure --timeout 900) 2>&1 | tee -a "$log"
  done
  count_cases "$dir" "$log"
  echo "$dir: ${counts[0]} passed, ${counts[1]} failed"
}

# Counts the cases of the tests a CTest log reports, from their gtest reports in <dir>/test-results/.
count_cases() {
  local dir=$1 log=$2 name passed report xml failures tests ran=0
  counts=(0 0)
  while read -r name passed; do
    ran=1
    report=$dir/test-results/$(echo "$name" | sed 's/[^A-Za-z0-9_.-]/_/g').xml
    if [ -f "$report" ]; then
      xml=$(cat "$report")
      tests=$(echo "$xml" | sed -n 's/^<testsuites tests="\([0-9]*\)".*/\1/p')
      failures=$(echo "$xml" | sed -n 's/^<testsuites .* failures="\([0-9]*\)".*/\1/p')
      # Cases skipped on this machine are neither.
      tests=$((${tests:-0} - $(echo "$xml" | grep -c 'result="skipped"')))
      failures=${failures:-0}
      counts[0]=$((counts[0] + tests - failures))
      counts[1]=$((counts[1] + failures))
      # A program can fail outside every case: a sanitizer's report at exit, a crash after the report.
      if [ "$passed" = 0 ] && [ "$failures" -eq 0 ]; then counts[1]=$((counts[1] + 1)); fi
    elif [ "$passed" = 1 ]; then
      counts[0]=$((counts[0] + 1))
    else
      counts[1]=$((counts[1] + 1))
    fi
  done < <(awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { print $4, ($0 ~ / Passed +[0-9.]+ sec/) ? 1 : 0 }' "$log")
  if [ "$ran" = 0 ]; then counts[1]=$((counts[1] + 1)); fi  # CTest found nothing to run
}

# The suite as built, then the same suite in the checking build, then every fuzz target: its corpus
# replayed and a short bounded fuzz (FUZZ_SECONDS, default 10).
run_tests() {
  local passed=0 failed=0
  set +e
  suite build
  passed=$((passed + counts[0])); failed=$((failed + counts[1]))
  if build_check; then
    suite build-check
    passed=$((passed + counts[0])); failed=$((failed + counts[1]))
    bash tests/fuzz/run.sh build-check "${FUZZ_SECONDS:-10}" | tee build-check/fuzz.log
    counts=($(tail -n 1 build-check/fuzz.log | sed -E 's/fuzz: ([0-9]+) passed, ([0-9]+) failed/\1 \2/'))
    passed=$((passed + ${counts[0]:-0})); failed=$((failed + ${counts[1]:-1}))
  else
    echo "the checking build failed"
    failed=$((failed + 1))
  fi
  set -e
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

install_packages
build
case "$what" in
  play) cd build/game && exec ./palmora ;;
  test) run_tests ;;
  build) ;;
  *) echo "usage: bash setup.sh [play|test|build]" >&2; exit 2 ;;
esac
