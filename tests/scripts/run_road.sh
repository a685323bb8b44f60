#!/usr/bin/env bash
# Plays headless road scripts in order; the road passes only when every run exits with status 0
# (each `expect` line held, each screenshot was written). The game prints a failed expectation
# with its line, what was expected and what was found. The road is then played again, every frame
# drawn whole, into OUTDIR/full-redraw, and each screenshot must have the same pixels.
# Usage: run_road.sh [--status N] GAME OUTDIR [--server PROGRAM FIXTURE] SCRIPT...
#   --status N  the road passes only when the last script ends with status N instead (a road
#               that shows a false expectation is caught: 3; a refused script: 2)
#   --server    starts the loopback server PROGRAM seeded from FIXTURE, journaling to
#               OUTDIR/server.jsonl; every run gets its --serverURL, and each data folder's
#               journals/server.jsonl is that journal. The server is stopped however the road ends.
# A script may begin with header lines:
#   #@ data NAME       its data folder is OUTDIR/NAME (default: OUTDIR/data, shared by the runs)
#   #@ services FILE   --services with FILE (beside the script), copied with @SERVER@ replaced
#                      by the server's base address
#   #@ args OPTIONS    more options for that run
#   #@ store NAME JSON the data folder holds the store NAME with JSON before the run (a phone
#                      that knows its game id, say)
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
program="" fixture=""
if [ "${1:-}" = --server ]; then
  program=$2 fixture=$3
  shift 3
fi
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
  fi
}

# play OUTDIR [OPTION...]: the road, its server started anew, with the options added to every run.
play() {
  local out=$1
  shift
  rm -rf "$out" && mkdir -p "$out/data"
  if [ -n "${PELLORIA_ROAD_DATA:-}" ]; then
    cp -R "$PELLORIA_ROAD_DATA"/. "$out/data"/ || exit 1
  fi
  cd "$out" || exit 1

  server_url=""
  if [ -n "$program" ]; then
    "$program" --fixture "$fixture" --journal "$out/server.jsonl" > "$out/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
      server_url=$(sed -n 's/^serverURL //p' "$out/server.log")
      [ -n "$server_url" ] && break
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$server_url" ]; then
      echo "the loopback server gave no address within 10 s:" >&2
      cat "$out/server.log" >&2
      exit 1
    fi
  fi

  last=${#roads[@]}
  n=0
  for script in "${roads[@]}"; do
    n=$((n + 1))
    name=$(basename "$script")
    data=data services="" extra="" stores=()
    # The header: the comment lines before the first command.
    while IFS= read -r line; do
      case "$line" in
        "#@ data "*) data=${line#"#@ data "} ;;
        "#@ services "*) services=${line#"#@ services "} ;;
        "#@ args "*) extra="$extra ${line#"#@ args "}" ;;
        "#@ store "*) stores+=("${line#"#@ store "}") ;;
        "#"* | "") ;;
        *) break ;;
      esac
    done < "$script"
    args=(--headless --data-dir "$out/$data")
    mkdir -p "$out/$data"
    for store in "${stores[@]}"; do
      printf '%s\n' "${store#* }" > "$out/$data/${store%% *}.json"
    done
    if [ -n "$services" ]; then
      copy="$out/${name%.txt}.services.json"
      if [ -n "$server_url" ]; then
        sed "s|@SERVER@|$server_url|g" "$(dirname "$script")/$services" > "$copy"
      else
        cp "$(dirname "$script")/$services" "$copy"
      fi
      args+=(--services "$copy")
    fi
    if [ -n "$server_url" ]; then
      args+=("--serverURL=$server_url")
      mkdir -p "$out/$data/journals"
      ln -sfn "$out/server.jsonl" "$out/$data/journals/server.jsonl"
    fi
    # shellcheck disable=SC2086
    "$game" "${args[@]}" ${PELLORIA_ROAD_ARGS:-} $extra "$@" --script "$script"
    status=$?
    expected=0
    [ "$n" -eq "$last" ] && expected=$want
    if [ "$status" -ne "$expected" ]; then
      why=""
      [ "$status" -eq 3 ] && why=" (an expect line failed)"
      [ "$status" -eq 2 ] && why=" (the game refused its command line or script)"
      echo "$name: the game ended with status $status$why, not $expected" >&2
      exit 1
    fi
  done
  stop_server
}

trap stop_server EXIT
trap 'exit 1' INT TERM
roads=("$@")
play "$out" || exit 1
play "$out/full-redraw" --full-redraw || exit 1
for script in "${roads[@]}"; do
  while read -r word file _; do
    [ "$word" = screenshot ] || continue
    [ -e "$out/$file" ] || continue
    cmp -s "$out/$file" "$out/full-redraw/$file" ||
      { echo "$(basename "$script"): $file differs when every frame is drawn whole" >&2; exit 1; }
  done < "$script"
done
