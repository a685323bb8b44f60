#!/usr/bin/env bash
# Plays headless road scripts in order on one fresh data folder and checks every screenshot
# they name was written; then plays them again drawing every frame whole and checks that each
# screenshot has the same pixels. Usage: run_road.sh GAME OUTDIR SCRIPT...
# PELLORIA_ROAD_ARGS, when set, adds its options to every run (a seed, a level).
set -euo pipefail
game=$1 out=$2
shift 2

play() {
  local dir=$1
  shift
  rm -rf "$dir" && mkdir -p "$dir/data"
  (
    cd "$dir"
    for script in "${scripts[@]}"; do
      # shellcheck disable=SC2086
      "$game" --headless --data-dir "$dir/data" ${PELLORIA_ROAD_ARGS:-} "$@" --script "$script"
      while read -r word file _; do
        [ "$word" = screenshot ] || continue
        [ -s "$file" ] || { echo "$script: no screenshot $file" >&2; exit 1; }
      done < "$script"
    done
  )
}

scripts=("$@")
play "$out"
play "$out/full-redraw" --full-redraw
for script in "${scripts[@]}"; do
  while read -r word file _; do
    [ "$word" = screenshot ] || continue
    cmp -s "$out/$file" "$out/full-redraw/$file" ||
      { echo "$script: $file differs when every frame is drawn whole" >&2; exit 1; }
  done < "$script"
done
