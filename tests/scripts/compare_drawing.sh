#!/usr/bin/env bash
# Plays one road twice on fresh data folders, headless as usual (drawing only its screenshots)
# and drawing every frame as a window does, and passes when both runs pass and leave the same
# stores and the same screenshots (a channel may be one step apart where the renderer drew a
# still part from its cached layer): the game does not depend on what is drawn.
# Usage: compare_drawing.sh GAME SAME_PICTURE OUTDIR SCRIPT [GAME OPTIONS...]
set -uo pipefail
game=$1 same=$2 out=$3 script=$4
shift 4
rm -rf "$out"
for way in screenshots-only every-frame; do
  mkdir -p "$out/$way/data"
  extra=()
  [ "$way" = every-frame ] && extra=(--draw-every-frame)
  (cd "$out/$way" && "$game" --headless "${extra[@]}" --data-dir "$out/$way/data" "$@" --script "$script") || {
    echo "$(basename "$script") ($way): the game ended with status $?" >&2
    exit 1
  }
done
status=0
for file in "$out"/screenshots-only/data/* "$out"/screenshots-only/*.png; do
  name=${file#"$out"/screenshots-only/}
  other=$out/every-frame/$name
  case "$name" in
    *.png) "$same" "$file" "$other" ;;
    *) cmp "$file" "$other" ;;
  esac || { echo "differs when every frame is drawn: $name" >&2; status=1; }
done
exit $status
