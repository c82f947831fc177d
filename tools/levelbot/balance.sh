#!/bin/sh
# Regenerates the campaign's balance report (content-src/levels/balance.md and balance.svg) from a
# fresh run of the level bot: every level of the map, the goal-aware, the casual and the random
# player at difficulty 3 (no limit: the report applies the limits of Classic and Relaxed to the moves
# each run needed), and the zombie levels at Classic (the pace does not change them). The seeds start
# at 201 by default, away from the seeds the limits are fitted on, so the report shows how the levels
# play on boards the fitting never saw. The casual player is stopped at two and a half times a
# level's limit and the random one at a third more (all a report at either pace needs), the
# goal-aware one plays to the end. The runs are kept in RUNS_DIR when one is given (to fit limits on:
# `balance.sh BUILD 20 1 DIR` and then `balance.py limits DIR/*.csv`).
#   bash tools/levelbot/balance.sh [BUILD_DIR [SEEDS [FIRST_SEED [RUNS_DIR [POLICIES]]]]]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
seeds=${2:-20}
first_seed=${3:-201}
keep=${4:-}
policies=${5:-greedy,casual,random}
bot=$build/tools/levelbot/levelbot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The map's levels of each mode, as comma lists.
levels_of() {
  for n in $(seq 1 96); do
    f=$(printf '%s/content-src/levels/%03d.level' "$root" "$n")
    grep -q "^mode $1" "$f" && printf '%d,' "$n"
  done | sed 's/,$//'
}
zombies=$(levels_of timemanagement)
match3=$(levels_of match3)
# Every other match-three level to each of two processes, one per core, so both halves take about
# as long (the later levels are the longer ones).
odd=$(echo "$match3" | tr ',' '\n' | awk 'NR % 2 == 1' | paste -sd, -)
even=$(echo "$match3" | tr ',' '\n' | awk 'NR % 2 == 0' | paste -sd, -)
run() {  # policy cap file levels...
  nice -n 15 "$bot" --levels "$4" --seeds "$seeds" --first-seed "$first_seed" --difficulty 3 --policy "$1" \
    --cap "$2" --runs "$work/$3-a.csv" >/dev/null &
  nice -n 15 "$bot" --levels "$5" --seeds "$seeds" --first-seed "$first_seed" --difficulty 3 --policy "$1" \
    --cap "$2" --runs "$work/$3-b.csv" >/dev/null
  wait
}
for policy in $(echo "$policies" | tr ',' ' '); do
  case $policy in
    random) cap=1.34 ;;
    casual) cap=2.5 ;;
    *) cap=0 ;;
  esac
  run "$policy" "$cap" "$policy" "$odd" "$even"
done
nice -n 15 "$bot" --levels "$zombies" --seeds "$seeds" --first-seed "$first_seed" --difficulty 1 --policy "$policies" \
  --runs "$work/tm.csv" >/dev/null
if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/*.csv "$keep"/; fi
python3 "$here/balance.py" report "$root/content-src/levels" "$work"/*.csv
