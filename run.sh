#!/usr/bin/env bash
# Pelloria: ./run.sh installs, builds and plays; ./run.sh test runs the tests.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libcairo2-dev librsvg2-dev
  nlohmann-json3-dev libpugixml-dev libfmt-dev
  libcurl4-openssl-dev ca-certificates libcpp-httplib-dev
  libfreetype-dev fonts-dejavu-core libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0
)

JOBS=$(nproc 2>/dev/null || echo 4)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

build() {
  local dir=$1 type=$2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

run_tests() {
  local dir=$1
  shift
  # No window and no sound device in tests: SDL's dummy drivers.
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 600 "$@"
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    install_packages
    build build RelWithDebInfo
    exec build/pelloria "$@"
    ;;
  test)
    install_packages
    build build RelWithDebInfo
    run_tests build
    ;;
  asan)
    install_packages
    build build-asan Asan
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
      LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp} run_tests build-asan \
      -E 'LevelBotTest'  # the bot's campaign run plays 1000 levels: the plain build runs it
    ;;
  bench)
    install_packages
    build build-release Release
    for b in build-release/bench/bench_*; do [ -x "$b" ] && "$b" "$@"; done
    ;;
  build)
    install_packages
    build build RelWithDebInfo
    ;;
  packages)
    echo "${PACKAGES[@]}"
    ;;
  *)
    echo "usage: ./run.sh [play [game options] | test | asan | bench | build | packages]" >&2
    exit 2
    ;;
esac
