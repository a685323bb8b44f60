#!/usr/bin/env bash
# Plays headless road scripts in order on one fresh data folder; the road passes only when every
# run exits with status 0 (each `expect` line held, each screenshot was written). The game prints
# a failed expectation with its line, what was expected and what was found.
# Usage: run_road.sh [--status N] GAME OUTDIR SCRIPT...
#   --status N  the road passes only when the last script ends with status N instead (a road
#               that shows a false expectation is caught: 3; a refused script: 2)
# PELLORIA_ROAD_ARGS, when set, adds its options to every run (a seed, a level).
# PELLORIA_ROAD_DATA, when set, is a folder of stores the data folder starts with.
set -uo pipefail
want=0
if [ "${1:-}" = --status ]; then
  want=$2
  shift 2
fi
game=$1 out=$2
shift 2
rm -rf "$out" && mkdir -p "$out/data"
if [ -n "${PELLORIA_ROAD_DATA:-}" ]; then
  cp -R "$PELLORIA_ROAD_DATA"/. "$out/data"/ || exit 1
fi
cd "$out" || exit 1
last=$#
n=0
for script in "$@"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  "$game" --headless --data-dir "$out/data" ${PELLORIA_ROAD_ARGS:-} --script "$script"
  status=$?
  expected=0
  [ "$n" -eq "$last" ] && expected=$want
  if [ "$status" -ne "$expected" ]; then
    echo "$(basename "$script"): the game ended with status $status, not $expected" >&2
    exit 1
  fi
done
