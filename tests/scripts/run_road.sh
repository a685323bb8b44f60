#!/usr/bin/env bash
# Plays headless road scripts in order on one fresh data folder; the road passes only when every
# run exits with status 0 (each `expect` line held, each screenshot was written). The game prints
# a failed expectation with its line, what was expected and what was found.
# Usage: run_road.sh [--status N] [--server SERVER GAME_ID RECORD] GAME OUTDIR SCRIPT...
#   --status N   the road passes only when the last script ends with status N instead (a road
#                that shows a false expectation is caught: 3; a refused script: 2)
#   --server ... the loopback game server program is started with RECORD as its record of game
#                GAME_ID, the data folder knows that game id, and the game plays against it
# PELLORIA_ROAD_ARGS, when set, adds its options to every run (a seed, a level).
set -uo pipefail
want=0
server=
while [ $# -gt 0 ]; do
  case "$1" in
    --status) want=$2; shift 2 ;;
    --server) server=$2 game_id=$3 record=$4; shift 4 ;;
    *) break ;;
  esac
done
game=$1 out=$2
shift 2
rm -rf "$out" && mkdir -p "$out/data"
cd "$out" || exit 1
args=()
if [ -n "$server" ]; then
  "$server" --record "$game_id" "$record" > "$out/server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT
  url=
  for _ in $(seq 100); do
    url=$(sed -n 's/^serverURL //p' "$out/server.log")
    [ -n "$url" ] && break
    sleep 0.05
  done
  [ -n "$url" ] || { echo "the loopback server did not start" >&2; exit 1; }
  printf '{"gameId": %s}\n' "$game_id" > "$out/data/network.json"
  args=("--serverURL=$url")
fi
last=$#
n=0
for script in "$@"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  "$game" --headless --data-dir "$out/data" ${PELLORIA_ROAD_ARGS:-} "${args[@]}" --script "$script"
  status=$?
  expected=0
  [ "$n" -eq "$last" ] && expected=$want
  if [ "$status" -ne "$expected" ]; then
    echo "$(basename "$script"): the game ended with status $status, not $expected" >&2
    exit 1
  fi
done
