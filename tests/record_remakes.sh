#!/usr/bin/env bash
# A record's command, run again in an empty folder, remakes byte for byte every output that the
# recorded run wrote: rows, measures and picture of a section (on both engines) and of a sweep,
# the measures, picture and record of a plane, PDF pictures and a PNG at scale 3. A malformed SOURCE_DATE_EPOCH costs no output.
#   tests/record_remakes.sh SECTION_BINARY SWEEP_BINARY
set -uo pipefail
section=$(realpath "$1")
sweep=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
# The commands name the tools by their names alone, as a user's shell finds them.
export PATH="$(dirname "$section"):$(dirname "$sweep"):$PATH"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1781751600}

# remakes NAME FILES... -- COMMAND...: runs COMMAND with --metadata record.json in a folder of its
# own, then the record's command in another, and compares FILES.
remakes() {
  local name=$1 files=() first="$work/$1/first" again="$work/$1/again"
  shift
  while [ "$1" != -- ]; do files+=("$1"); shift; done
  shift
  mkdir -p "$first" "$again"
  (cd "$first" && "$@" --metadata record.json >stdout 2>stderr) ||
    fail "$name: the recorded run failed: $(cat "$first/stderr")"
  local command
  command=$(sed -n 's/^  "command": "\(.*\)"$/\1/p' "$first/record.json")
  [ -n "$command" ] || fail "$name: the record has no command: $(cat "$first/record.json")"
  (cd "$again" && eval "$command" >stdout 2>stderr) ||
    fail "$name: the record's command failed: $command: $(cat "$again/stderr")"
  for file in "${files[@]}"; do
    [ -s "$first/$file" ] || fail "$name: the recorded run wrote no $file"
    cmp -s "$first/$file" "$again/$file" || fail "$name: the record's command remade $file otherwise: $command"
  done
}

remakes section rows.csv m.csv p.png -- \
  swaylab-section --amplitude 1.5 --steps 300000 --output rows.csv --png p.png --measures m.csv
# Rows to standard output: the command writes them there again.
remakes section-stdout stdout m.csv -- \
  swaylab-section --amplitude 1.35 --steps 200000 --per-crossing --section phase --measures m.csv
remakes section-ode rows.csv m.csv p.png -- \
  swaylab-section --amplitude 1.5 --engine ode --steps-per-period 300 --steps 30000 \
  --output rows.csv --png p.png --measures m.csv
remakes sweep rows.csv m.csv d.png -- \
  swaylab-sweep --vary amplitude --from 1.3 --to 1.5 --count 6 --steps 200000 --per-crossing \
  --threads 2 --output rows.csv --png d.png --plot theta --measures m.csv
remakes plane m.csv p.png record.json -- \
  swaylab-sweep --vary amplitude --from 1 --to 1.5 --count 4 --vary2 frequency --from2 0.6 \
  --to2 0.7 --count2 3 --steps 100000 --measures m.csv --png p.png
# Pictures for print: a PDF (dated by SOURCE_DATE_EPOCH, so the same bytes) and a PNG at scale 3.
remakes section-pdf p.pdf -- swaylab-section --amplitude 1.5 --steps 300000 --picture p.pdf
remakes sweep-pdf d.pdf -- \
  swaylab-sweep --vary amplitude --from 1.3 --to 1.5 --count 6 --steps 200000 --picture d.pdf
remakes plane-scaled p.png -- \
  swaylab-sweep --vary amplitude --from 1 --to 1.5 --count 4 --vary2 frequency --from2 0.6 \
  --to2 0.7 --count2 3 --steps 100000 --picture p.png --png-scale 3

# A malformed SOURCE_DATE_EPOCH: the outputs and the record are written, the record bears the
# clock's date, and a warning says why.
mkdir "$work/malformed"
(cd "$work/malformed" && SOURCE_DATE_EPOCH=soon swaylab-section --steps 1000 --output rows.csv \
  --metadata record.json 2>stderr) || fail "a malformed SOURCE_DATE_EPOCH failed the run"
grep -qx "swaylab-section: warning: SOURCE_DATE_EPOCH 'soon' is not a whole number of seconds since 1970; the record bears the current date" \
  "$work/malformed/stderr" || fail "no warning about the date: $(cat "$work/malformed/stderr")"
grep -q "^  \"date\": \"$(date -u +%Y)-[0-9-]*T[0-9:]*Z\",$" "$work/malformed/record.json" ||
  fail "the record's date is not the clock's: $(cat "$work/malformed/record.json")"
[ -s "$work/malformed/rows.csv" ] || fail "a malformed SOURCE_DATE_EPOCH lost the rows"
echo "every record's command remakes its outputs byte for byte"
