#!/usr/bin/env bash
# Measures what every test costs and writes tests/test_costs.txt from it, for whoever adds long cases
# or a test folder:
#   bash tests/measure_costs.sh [BUILD_DIR]        (default build/, the release build of setup.sh)
# Runs the whole suite once, one test at a time, and reads each case's seconds from gtest's reports and
# each other test's from CTest. A case that takes at least a hundredth of the suite's seconds gets a
# process of its own, so that two cores share the long ones; a program whose shared process takes at
# most a twenty-fifth is labelled fast. The figures are wall seconds: measure on a machine as quiet as
# you can find, since the split follows their proportions.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
table=$here/test_costs.txt
results=$build/test-results
log=$build/measure-costs.log

before=$(uptime | sed 's/.*load average: //')
rm -rf "$results"
mkdir -p "$results"
if ! (cd "$build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest -j1 --timeout 900) >"$log" 2>&1; then
  echo "the suite did not pass; nothing written (log $log)" >&2
  exit 1
fi
after=$(uptime | sed 's/.*load average: //')

# "case <folder> <name>" for every case of every program, from the lists the build writes.
cases=$(for list in "$build"/tests/test_*.cases; do
  folder=$(basename "$list" .cases)
  sed "s/^/case ${folder#test_} /" "$list"
done)
# "time <name> <seconds>" for every case that ran, from gtest's reports.
times=$(cat "$results"/*.xml | sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".* classname="\([^"]*\)".*/time \3.\1 \2/p')
# "test <name> <seconds>" for every test CTest ran.
tests=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*  *Passed *\([0-9.]*\) sec$/test \1 \2/p' "$log")

{
  cat <<EOF
# What each test costs, in wall seconds, written by bash tests/measure_costs.sh (not by hand): the suite
# run once, one test at a time, on $(nproc) cores, $(date -u +%Y-%m-%d), load $before before and $after after.
# CTest starts the costliest tests first on a fresh build, so the cores finish together.
#   own <folder> <case> <s>   a case in a process of its own (at least a hundredth of the suite)
#   shared <folder> <s>       the program's other cases, in one process
#   fast <folder> <s>         the same, quick enough for ctest -L fast (at most a twenty-fifth)
#   other <test> <s>          a test that is not a test program (the soak, the install checks)
EOF
  printf '%s\n%s\n%s\n' "$cases" "$times" "$tests" | awk '
    $1 == "case" { folder[$3] = $2 }
    $1 == "time" { seconds[$2] = $3 }
    $1 == "test" { ran[$2] = $3; order[++n] = $2 }
    END {
      for (c in seconds) if (c in folder) total += seconds[c]
      for (i = 1; i <= n; i++) {
        t = order[i]
        if (!(t in folder) && t !~ /^test_/) { other[t] = ran[t]; total += ran[t] }
      }
      for (c in seconds) {
        if (!(c in folder)) continue
        if (seconds[c] >= total / 100) printf "own %s %s %.1f\n", folder[c], c, seconds[c]
        else shared[folder[c]] += seconds[c]
      }
      for (f in shared) printf "%s %s %.1f\n", shared[f] <= total / 25 ? "fast" : "shared", f, shared[f]
      for (t in other) printf "other %s %.1f\n", t, other[t]
    }' | sort -k1,1 -k2,2 -k3,3
} >"$table.new"
mv "$table.new" "$table"
echo "wrote $table ($(grep -c '^own ' "$table") cases in processes of their own, load $before before, $after after)"
