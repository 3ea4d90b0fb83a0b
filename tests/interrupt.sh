#!/usr/bin/env bash
# SIGINT and SIGTERM end a tool cleanly: the rows written until then stay, complete and in
# order, the picture is written, no temporary file is left, and the exit status is 128 + the
# signal's number.
set -uo pipefail
section=$1
sweep=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/signal_stop.sh"

# rows_in GLOB PATTERN: a temporary rows' file matching GLOB holds a line that begins with
# PATTERN (a header and a row have reached the file).
# shellcheck disable=SC2086 # GLOB is expanded here
rows_in() { compgen -G "$1" >/dev/null && grep -q "$2" $1; }

check() {  # name rows picture status expected
  local name=$1 rows=$2 picture=$3 status=$4 expected=$5
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, not $expected"
  [ "$(tail -c 1 "$rows" | od -An -c | tr -d ' ')" = '\n' ] || fail "$name: the last row is cut"
  file "$picture" | grep -q 'PNG image data' || fail "$name: no picture"
  [ -z "$(find "$work" -name '.*' -type f)" ] || fail "$name: temporary files left: $(ls -a "$work")"
}

# The section tool: a run too long to finish, stopped by SIGINT (130) and by SIGTERM (143).
for signal in INT TERM; do
  "$section" --steps 2000000000 --position 3.14159265 --output "$work/rows.csv" \
    --png "$work/run.png" 2>"$work/err" &
  # Stopped once some rows have reached the file (its buffer was written).
  signal_when "$signal" $! rows_in "$work/.rows.csv.*" '^[0-9]'
  check "swaylab-section, SIG$signal" "$work/rows.csv" "$work/run.png" "$status" "$expected"
  [ "$(wc -l <"$work/rows.csv")" -gt 1 ] || fail "SIG$signal: the rows until then are lost"
done

# The sweep: the values done stay, in order; a value still running is dropped.
"$sweep" --vary steps --from 100000 --to 2000000000 --count 3 --skip 0 --threads 2 \
  --output "$work/sweep.csv" --png "$work/sweep.png" 2>"$work/err" &
# Stopped once the first value's rows are written (the others run for many minutes).
signal_when TERM $! rows_in "$work/.sweep.csv.*" '^100000,'
check "swaylab-sweep, SIGTERM" "$work/sweep.csv" "$work/sweep.png" "$status" "$expected"
values=$(cut -d, -f1 "$work/sweep.csv" | sed 1d | uniq)
[ "$values" = "100000" ] || fail "swaylab-sweep, SIGTERM: the values written are '$values'"
echo "interrupted runs keep their rows and pictures"
