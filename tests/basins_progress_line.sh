#!/usr/bin/env bash
# On a terminal swaylab-basins shows its progress on one line of standard error, ending with
# every start done, and clears it before its summary; with standard error redirected to a file
# it writes no progress at all.
set -uo pipefail
basins=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
command -v script >/dev/null || fail "missing script (package bsdutils)"

args="--quality 5 --frequency 1 --amplitude 1.66 --grid 24 --threads 2"
script -qfec "'$basins' $args > '$work/summary.txt'" "$work/terminal" >/dev/null ||
  fail "the basins on a terminal failed: $(cat "$work/terminal")"
tr '\r' '\n' <"$work/terminal" | sed 's/\x1b\[K//g' >"$work/lines"
grep -Eq '^576 of 576 starts, [0-9]+:[0-9]{2}:[0-9]{2} elapsed' "$work/lines" ||
  fail "no line for the last start: $(cat "$work/lines")"
grep -q '^attractor 2: period 2, rotation 1' "$work/summary.txt" ||
  fail "the summary is missing: $(cat "$work/summary.txt")"

"$basins" $args >/dev/null 2>"$work/errors" || fail "the basins failed: $(cat "$work/errors")"
[ ! -s "$work/errors" ] || fail "progress written to a file: $(cat "$work/errors")"
echo "basins progress line test passed"
