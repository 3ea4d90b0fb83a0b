#!/usr/bin/env bash
# Prints one line per run of a fixed table of swaylab-section runs: the options, the exit
# status and a checksum of the rows and of the error text. Two builds whose tables differ
# compute different runs: compare the output before and after every change to the run.
#   scripts/run-table.sh [path/to/swaylab-section] > table.txt
set -uo pipefail
tool=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/tools/section/swaylab-section"}

runs=(
  ""                                           # the default run
  "--position 3.14159265"
  "--position 6.28"
  "--position 1.57 --steps 5000000"
  "--amplitude 1.5 --steps 5000000 --skip 0"
  "--amplitude 1.07 --theta0 -1.5707963 --omega0 0 --steps 5000000"
  "--amplitude 1.35 --steps 3000000 --skip 100000"
  "--amplitude 1.47 --frequency -0.6666666 --steps 3000000"
  "--quality 0 --steps 10"                     # division by zero
  "--steps 0"                                  # 0 / 0 in the progress
  "--quality -2 --steps 2000000000"            # runaway motion
  "--frequency 1.7E308 --steps 20000 --skip 0" # a phase that overflows
  "--frequency 1E23 --position 1.5707963267948966 --steps 2000 --skip 0"  # arguments beyond 2^63
  "--theta0 1E19 --steps 100 --skip 0"         # an angle beyond 2^63
  "--omega0 1E308 --steps 10 --skip 0"         # an overflow in the step
  "--scale 1E300 --steps 100000 --skip 0"      # a scale the mapping cannot round
  "--steps -5"
  "--skip 30000000 --steps 1000000"
  "--amplitude x"
)
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086
  rows=$("$tool" $run 2>/tmp/run-table-err.$$ | sha256sum | cut -c1-16)
  status=${PIPESTATUS[0]}
  err=$(tr -d '\r' </tmp/run-table-err.$$ | sed 's/^ *[0-9]*%//' | sha256sum | cut -c1-16)
  printf '%-70s status %s rows %s err %s\n' "${run:-(default)}" "$status" "$rows" "$err"
done
rm -f /tmp/run-table-err.$$
