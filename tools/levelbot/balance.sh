#!/bin/sh
# Regenerates the campaign's balance report (content-src/levels/balance.md and balance.svg) from a
# fresh run of the level bot: every level of the map, five seeds, the goal-aware and the random
# player at difficulty 3 (no limit: the report applies the limits of difficulties 1 and 2 to the moves
# each run needed), and the zombie levels at difficulty 1. Takes about half an hour on one core.
#   bash tools/levelbot/balance.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
bot=$build/tools/levelbot/levelbot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zombies=$(grep -l '^mode timemanagement' "$root"/content-src/levels/0[0-9][0-9].level | sed 's/.*\/0*\([0-9]*\)\.level/\1/' | tr '\n' ',' | sed 's/,$//')
nice -n 10 "$bot" --levels 1-48 --seeds 5 --difficulty 3 --policy greedy,random --runs "$work/a.csv" >/dev/null &
nice -n 10 "$bot" --levels 49-96 --seeds 5 --difficulty 3 --policy greedy,random --runs "$work/b.csv" >/dev/null
wait
nice -n 10 "$bot" --levels "$zombies" --seeds 5 --difficulty 1,2 --policy greedy,random --runs "$work/tm.csv" >/dev/null
python3 "$here/balance.py" report "$root/content-src/levels" "$work/a.csv" "$work/b.csv" "$work/tm.csv"
