#!/usr/bin/env bash
# The X server tests as CI runs them (two at a time), twice, while a CPU-bound process runs on
# each core: a window test must not depend on an idle machine. Run it before stopping:
#   bash tests/x_server_under_load.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail

build=${1:-build}
[ -d "$build" ] || { echo "no build folder '$build' (scripts/dev.sh test makes one)"; exit 2; }

loads=()
stop_loads() { [ ${#loads[@]} -eq 0 ] || kill "${loads[@]}" 2>/dev/null || true; }
trap stop_loads EXIT
for _ in $(seq 1 "$(nproc)"); do
  bash -c 'while :; do :; done' &
  loads+=($!)
done

for round in 1 2; do
  echo "Round $round of 2, with ${#loads[@]} busy processes beside the tests"
  ctest --test-dir "$build" -R '^XServer' -j 2 --output-on-failure
done
