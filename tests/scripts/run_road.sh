#!/usr/bin/env bash
# Plays headless road scripts in order on one fresh data folder; the road passes only when every
# run exits with status 0 (each `expect` line held, each screenshot was written). The game prints
# a failed expectation with its line, what was expected and what was found. The road is then
# played again drawing every frame whole, and each screenshot must have the same pixels.
# Usage: run_road.sh [--status N] GAME OUTDIR SCRIPT...
#   --status N  the road passes only when the last script ends with status N instead (a road
#               that shows a false expectation is caught: 3; a refused script: 2)
# PELLORIA_ROAD_ARGS, when set, adds its options to every run (a seed, a level).
set -uo pipefail
want=0
if [ "${1:-}" = --status ]; then
  want=$2
  shift 2
fi
game=$1 out=$2
shift 2
scripts=("$@")

# play DIR [OPTION...]: the scripts in order on a fresh data folder in DIR.
play() {
  local dir=$1
  shift
  rm -rf "$dir" && mkdir -p "$dir/data"
  (
    cd "$dir" || exit 1
    n=0
    for script in "${scripts[@]}"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      "$game" --headless --data-dir "$dir/data" ${PELLORIA_ROAD_ARGS:-} "$@" --script "$script"
      status=$?
      expected=0
      [ "$n" -eq "${#scripts[@]}" ] && expected=$want
      if [ "$status" -ne "$expected" ]; then
        echo "$(basename "$script"): the game ended with status $status, not $expected" >&2
        exit 1
      fi
    done
  )
}

play "$out" || exit 1
play "$out/full-redraw" --full-redraw || exit 1
for script in "${scripts[@]}"; do
  while read -r word file _; do
    [ "$word" = screenshot ] || continue
    [ -e "$out/$file" ] || continue
    cmp -s "$out/$file" "$out/full-redraw/$file" ||
      { echo "$(basename "$script"): $file differs when every frame is drawn whole" >&2; exit 1; }
  done < "$script"
done
