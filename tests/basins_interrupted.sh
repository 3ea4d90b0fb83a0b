#!/usr/bin/env bash
# SIGINT and SIGTERM stop swaylab-basins: it exits with 128 + the signal, writes none of its
# files, and leaves what they held before and no temporary file behind.
set -uo pipefail
basins=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/signal_stop.sh"

for signal in INT TERM; do
  echo old >"$work/labels.csv"
  # A grid that takes minutes: the signal comes long before its end.
  "$basins" --grid 2000 --threads 1 --labels "$work/labels.csv" --json "$work/basin.json" \
    >"$work/out" 2>"$work/err" &
  # The labels' temporary file is made before the run starts.
  signal_when "$signal" $! exists "$work/.labels.csv.*"
  [ "$status" -eq "$expected" ] || fail "SIG$signal: exit status $status, not $expected"
  [ "$(cat "$work/labels.csv")" = old ] || fail "SIG$signal: the labels' old bytes are gone"
  [ ! -e "$work/basin.json" ] || fail "SIG$signal: a record was written"
  ! compgen -G "$work/.*.*" >/dev/null || fail "SIG$signal: a temporary file was left: $(ls -a "$work")"
  [ ! -s "$work/out" ] || fail "SIG$signal: a summary was written: $(cat "$work/out")"
done
echo "basins interrupted test passed"
