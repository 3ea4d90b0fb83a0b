#!/usr/bin/env bash
# Both tools under German conventions (a decimal comma): "." and "," are both decimal points,
# errors name their option and the text as given, a bad fixed option of a sweep is one error
# before any value runs, and the record names the command that makes the same rows.
set -uo pipefail
section=$(realpath "$1")
sweep=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || fail "the locale de_DE.UTF-8 is missing"
export LC_ALL=de_DE.UTF-8

# The same rows with either decimal point, and the rows of the "C" locale.
for amplitude in 1.5 1,5; do
  "$section" --amplitude "$amplitude" --theta0 -1.5707963 --steps 200000 >"$work/$amplitude.csv" ||
    fail "swaylab-section --amplitude $amplitude failed"
done
LC_ALL=C "$section" --amplitude 1.5 --theta0 -1.5707963 --steps 200000 >"$work/c.csv"
cmp -s "$work/1.5.csv" "$work/1,5.csv" || fail "'1.5' and '1,5' give other rows"
cmp -s "$work/1.5.csv" "$work/c.csv" || fail "the German locale gives other rows"
for from in 1.0 1,0; do
  "$sweep" --vary amplitude --from "$from" --to 1.5 --count 3 --theta0 -1.5707963 \
    --steps 100000 >"$work/sweep-$from.csv" || fail "swaylab-sweep --from $from failed"
done
cmp -s "$work/sweep-1.0.csv" "$work/sweep-1,0.csv" || fail "the sweep's bounds differ by point"
grep -q '^1.25,' "$work/sweep-1.0.csv" || fail "the sweep's values are not written with a point"

# Errors name the option and the text as given.
status=0
"$section" --amplitude 1,15x --steps 100 >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a bad text: exit status $status, not 1"
grep -qx -- "--amplitude: '1,15x' is not a valid floating point value." "$work/err" ||
  fail "the error names no option: $(cat "$work/err")"

# A bad fixed option of a sweep: one error, exit 2, before any value runs.
status=0
"$sweep" --vary amplitude --from 1 --to 1,5 --count 800 --theta0 -1.57x \
  >"$work/rows.csv" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a bad fixed option: exit status $status, not 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a bad fixed option gives $(wc -l <"$work/err") lines"
grep -qx -- "swaylab-sweep: --theta0: '-1.57x' is not a valid floating point value." "$work/err" ||
  fail "the sweep's error: $(cat "$work/err")"
[ ! -s "$work/rows.csv" ] || fail "rows were written before the check"

# The record's command makes the same rows again, in another locale too.
"$section" --amplitude 1,47 --frequency -0,6666666 --steps 300000 --per-crossing \
  --metadata "$work/record.json" >"$work/recorded.csv" || fail "the recorded run failed"
command=$(sed -n 's/^  "command": "\(.*\)"$/\1/p' "$work/record.json")
[ -n "$command" ] || fail "the record has no command: $(cat "$work/record.json")"
(cd "$work" && LC_ALL=C eval "${command/swaylab-section/\"$section\"}" >"$work/again.csv") ||
  fail "the record's command failed: $command"
cmp -s "$work/recorded.csv" "$work/again.csv" || fail "the record's command gives other rows"
grep -q '"version": "' "$work/record.json" || fail "the record has no version"
echo "both tools take either decimal point under de_DE.UTF-8"
