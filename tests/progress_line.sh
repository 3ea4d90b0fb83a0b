#!/usr/bin/env bash
# On a terminal the sweep shows its progress on one line of standard error, and tells the time
# left while its first group of values runs, before any value is done; with standard error
# redirected to a file it writes no progress at all.
set -uo pipefail
sweep=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
command -v script >/dev/null || fail "missing script (package bsdutils)"

# 16 values on two threads: a group of 8 on each, ending together after about a second.
args="--vary amplitude --from 1 --to 1.5 --count 16 --steps 3000000 --threads 2"
script -qfec "'$sweep' $args > '$work/rows.csv'" "$work/terminal" >/dev/null ||
  fail "the sweep on a terminal failed: $(cat "$work/terminal")"
tr '\r' '\n' <"$work/terminal" | sed 's/\x1b\[K//g' >"$work/lines"
grep -Eq '^0 of 16 values, [0-9]+:[0-9]{2}:[0-9]{2} elapsed, [0-9]+:[0-9]{2}:[0-9]{2} left$' \
  "$work/lines" || fail "no time left before the first value was done: $(cat "$work/lines")"
grep -q '^16 of 16 values, ' "$work/lines" || fail "no line for the last value: $(cat "$work/lines")"
[ "$(wc -l <"$work/rows.csv")" -gt 16 ] || fail "the rows are missing"

"$sweep" $args >/dev/null 2>"$work/errors" || fail "the sweep failed: $(cat "$work/errors")"
[ ! -s "$work/errors" ] || fail "progress written to a file: $(cat "$work/errors")"
echo "progress line test passed"
