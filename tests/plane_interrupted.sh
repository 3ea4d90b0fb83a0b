#!/usr/bin/env bash
# SIGINT and SIGTERM stop a plane of swaylab-sweep: it exits with 128 + the signal and writes its
# files whole with the points done (the measures a header and whole rows of the first points in
# order, the picture a PNG, the record the plane's), leaving no temporary file behind.
set -uo pipefail
sweep=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
source "$(dirname "$0")/signal_stop.sh"

for signal in INT TERM; do
  rm -f "$work"/m.csv "$work"/p.png "$work"/r.json
  # A plane that takes many minutes: the signal comes long before its end.
  "$sweep" --vary amplitude --from 0.9 --to 1.5 --count 400 --vary2 frequency --from2 0.5 \
    --to2 0.8 --count2 400 --steps 94248000 --threads 1 --measures "$work/m.csv" --png "$work/p.png" \
    --metadata "$work/r.json" >"$work/out" 2>"$work/err" &
  # The files are opened before any point runs: the measures' temporary file says it has begun.
  signal_when "$signal" $! exists "$work/.m.csv.*"
  [ "$status" -eq "$expected" ] || fail "SIG$signal: exit status $status, not $expected: $(cat "$work/err")"
  head -n 1 "$work/m.csv" | grep -q '^value,value2,lambda1,' || fail "SIG$signal: no measures' header"
  # Whole rows of the first points, the amplitude varying fastest from 0.9.
  awk -F, 'NR > 1 && (NF != 9 || $2 != "0.5") { exit 1 }' "$work/m.csv" ||
    fail "SIG$signal: not whole rows of the first points: $(head -n 3 "$work/m.csv")"
  file "$work/p.png" | grep -q 'PNG image data, 1200 x 800' || fail "SIG$signal: no picture"
  grep -q '"vary2": "frequency"' "$work/r.json" || fail "SIG$signal: no record"
  ! compgen -G "$work/.*.*" >/dev/null || fail "SIG$signal: a temporary file was left: $(ls -a "$work")"
  [ ! -s "$work/out" ] || fail "SIG$signal: something went to standard output"
done
echo "plane interrupted test passed"
