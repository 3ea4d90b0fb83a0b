#!/usr/bin/env bash
# swaylab-sweep under mpirun: two processes (one thread each, and two threads each) write the
# same bytes as one process alone, faults included.
set -euo pipefail
sweep=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# As root, OpenMPI's mpirun needs to be told so; two processes on two cores may oversubscribe.
mpirun=(mpirun --allow-run-as-root --oversubscribe)
args=(--vary quality --from -2 --to 2 --count 9 --steps 200000 --skip 0 --per-crossing)

status=0
"$sweep" "${args[@]}" --threads 1 >"$work/alone.csv" 2>"$work/alone.err" || status=$?
[ "$status" -eq 1 ] || { echo "one process: exit status $status, not 1 (quality 0 faults)"; exit 1; }
for threads in 1 2; do
  status=0
  "${mpirun[@]}" -np 2 "$sweep" "${args[@]}" --threads "$threads" >"$work/mpi.csv" \
    2>"$work/mpi.err" || status=$?
  cmp "$work/alone.csv" "$work/mpi.csv" || { echo "mpirun -np 2 --threads $threads: other rows"; exit 1; }
  grep -q '^value 0: Floating point division by zero.$' "$work/mpi.err" ||
    { cat "$work/mpi.err"; echo "the fault is not told"; exit 1; }
  [ "$status" -ne 0 ] || { echo "mpirun -np 2: exit status 0 after a fault"; exit 1; }
done
echo "$(wc -l <"$work/alone.csv") rows, the same from one process and from mpirun -np 2"
