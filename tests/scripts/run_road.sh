#!/usr/bin/env bash
# Plays headless road scripts in order on one fresh data folder and checks every screenshot
# they name was written. Usage: run_road.sh GAME OUTDIR SCRIPT...
# PELLORIA_ROAD_ARGS, when set, adds its options to every run (a seed, a level).
set -euo pipefail
game=$1 out=$2
shift 2
rm -rf "$out" && mkdir -p "$out/data"
cd "$out"
for script in "$@"; do
  # shellcheck disable=SC2086
  "$game" --headless --data-dir "$out/data" ${PELLORIA_ROAD_ARGS:-} --script "$script"
  while read -r word file _; do
    [ "$word" = screenshot ] || continue
    [ -s "$file" ] || { echo "$script: no screenshot $file" >&2; exit 1; }
  done < "$script"
done
