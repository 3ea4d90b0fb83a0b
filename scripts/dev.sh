#!/usr/bin/env bash
# Builds Swaylab, installing the Debian packages it needs first, then runs what is asked:
#   scripts/dev.sh run     build, then start the program
#   scripts/dev.sh test    build, then run every test
#   scripts/dev.sh bench   build, then run the benchmarks
set -euo pipefail

command=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev qt6-base-dev fonts-wine
          xvfb xdotool imagemagick)

install_missing_packages() {
  local missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

build_all() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build"
}

case "$command" in
  run | test | bench) ;;
  *)
    echo "usage: scripts/dev.sh run|test|bench" >&2
    exit 2
    ;;
esac

install_missing_packages
build_all
case "$command" in
  run) exec "$build/app/swaylab" "${@:2}" ;;
  test) ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ;;
  bench)
    "$build/bench/swaylab_bench_run"
    QT_QPA_PLATFORM=offscreen "$build/bench/swaylab_bench_window"
    ;;
esac
