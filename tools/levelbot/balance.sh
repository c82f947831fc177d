#!/bin/sh
# Regenerates the campaign's balance report (content-src/levels/balance.md and balance.svg) from a
# fresh run of the level bot: every level of the map, thirty seeds, the goal-aware and the random
# player at difficulty 3 (no limit: the report applies the limits of difficulties 1 and 2 to the moves
# each run needed), and the zombie levels at difficulties 1 and 2. The seeds start at 101, away from
# the seeds 1..100 the limits are fitted on, so the report shows how the levels play on boards the
# fitting never saw. Takes about an hour on two cores with thirty seeds, twenty minutes with ten
# (but then a page's share moves by five points from one set of seeds to the next). The runs are kept in
# RUNS_DIR when one is given (to fit limits on, or to score other limits against).
#   bash tools/levelbot/balance.sh [BUILD_DIR [SEEDS [FIRST_SEED [RUNS_DIR]]]]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
seeds=${2:-30}
first_seed=${3:-101}
keep=${4:-}
bot=$build/tools/levelbot/levelbot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The map's levels of each mode, as comma lists; the match-three ones in two halves, one per core.
levels_of() {
  for n in $(seq 1 96); do
    f=$(printf '%s/content-src/levels/%03d.level' "$root" "$n")
    grep -q "^mode $1" "$f" && printf '%d,' "$n"
  done | sed 's/,$//'
}
zombies=$(levels_of timemanagement)
match3=$(levels_of match3)
first=$(echo "$match3" | cut -d, -f1-44)
second=$(echo "$match3" | cut -d, -f45-)
nice -n 10 "$bot" --levels "$first" --seeds "$seeds" --first-seed "$first_seed" --difficulty 3 --policy greedy,random --runs "$work/a.csv" >/dev/null &
nice -n 10 "$bot" --levels "$second" --seeds "$seeds" --first-seed "$first_seed" --difficulty 3 --policy greedy,random --runs "$work/b.csv" >/dev/null
wait
nice -n 10 "$bot" --levels "$zombies" --seeds "$seeds" --first-seed "$first_seed" --difficulty 1,2 --policy greedy,random --runs "$work/tm.csv" >/dev/null
python3 "$here/balance.py" report "$root/content-src/levels" "$work/a.csv" "$work/b.csv" "$work/tm.csv"
if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/*.csv "$keep"/; fi
