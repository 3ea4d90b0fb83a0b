#!/usr/bin/env bash
# swaylab-sweep under mpirun: two processes (one thread each, and two threads each, with groups
# of the default width and of 3 values) write the same rows and measures as one process alone
# running its values one at a time, faults included; the rows go to a file that the first
# process writes itself, and whatever keeps them from it is refused or reported.
set -euo pipefail
sweep=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# As root, OpenMPI's mpirun needs to be told so; two processes on two cores may oversubscribe.
mpirun=(mpirun --allow-run-as-root --oversubscribe)
args=(--vary quality --from -2 --to 2 --count 9 --steps 200000 --skip 0 --per-crossing)
fail() { echo "$*"; exit 1; }

status=0
"$sweep" "${args[@]}" --threads 1 --width 1 --measures "$work/alone-measures.csv" \
  >"$work/alone.csv" 2>"$work/alone.err" || status=$?
[ "$status" -eq 1 ] || fail "one process: exit status $status, not 1 (quality 0 faults)"
[ "$(wc -l <"$work/alone-measures.csv")" -eq 10 ] || fail "not a row of measures for each value"
for threads in 1 2; do
  width=()
  [ "$threads" -eq 2 ] && width=(--width 3)
  status=0
  "${mpirun[@]}" -np 2 "$sweep" "${args[@]}" --threads "$threads" "${width[@]}" \
    --output "$work/mpi.csv" --measures "$work/mpi-measures.csv" 2>"$work/mpi.err" || status=$?
  cmp "$work/alone.csv" "$work/mpi.csv" ||
    fail "mpirun -np 2 --threads $threads ${width[*]}: other rows"
  cmp "$work/alone-measures.csv" "$work/mpi-measures.csv" ||
    fail "mpirun -np 2 --threads $threads ${width[*]}: other measures"
  grep -q '^value 0: Floating point division by zero.$' "$work/mpi.err" ||
    { cat "$work/mpi.err"; fail "the fault is not told"; }
  [ "$status" -ne 0 ] || fail "mpirun -np 2: exit status 0 after a fault"
done

# Rows on standard output under a launcher would lose the failures of their writes.
status=0
"${mpirun[@]}" -np 1 "$sweep" "${args[@]}" >"$work/stdout.csv" 2>"$work/refused.err" || status=$?
[ "$status" -eq 2 ] || fail "rows on standard output under mpirun: exit status $status, not 2"
grep -q -- '--output FILE' "$work/refused.err" || { cat "$work/refused.err"; fail "no hint"; }

# The picture over the rows, and rows that cannot be written, under the launcher.
status=0
"${mpirun[@]}" -np 1 "$sweep" "${args[@]}" --output "$work/rows.csv" --png "$work/rows.csv" \
  2>"$work/same.err" || status=$?
[ "$status" -eq 2 ] || fail "picture over the rows under mpirun: exit status $status, not 2"
status=0
"${mpirun[@]}" -np 1 "$sweep" "${args[@]}" --output /dev/full 2>"$work/full.err" || status=$?
[ "$status" -eq 1 ] || fail "rows to /dev/full under mpirun: exit status $status, not 1"
grep -q 'No space left on device' "$work/full.err" || { cat "$work/full.err"; fail "no reason"; }

# Processes started with other arguments (the colon syntax) stop before any value runs.
status=0
"${mpirun[@]}" -np 1 "$sweep" "${args[@]}" --output "$work/a.csv" : \
  -np 1 "$sweep" "${args[@]}" --count 5 --output "$work/a.csv" 2>"$work/differ.err" || status=$?
[ "$status" -eq 2 ] || fail "processes that disagree: exit status $status, not 2"
grep -q 'different arguments' "$work/differ.err" || { cat "$work/differ.err"; fail "no message"; }
echo "$(wc -l <"$work/alone.csv") rows and their measures, the same from one process and from mpirun -np 2"
