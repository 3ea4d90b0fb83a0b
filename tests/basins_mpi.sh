#!/usr/bin/env bash
# swaylab-basins under mpirun: two and three processes write the labels, record and picture of
# one process alone (the attractors numbered alike whichever process met each first); a process
# stopped by a signal of its own stops the job with no file written.
set -euo pipefail
basins=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# OpenMPI's hwloc connects to every X display it finds (see sweep_mpi.sh).
export HWLOC_COMPONENTS=-gl
mpirun=(mpirun --allow-run-as-root --oversubscribe)
# The Wada case: three attractors, met in different orders by different shares of the grid.
args=(--quality 5 --frequency 1 --amplitude 1.66 --grid 20)
source "$(dirname "$0")/signal_stop.sh"
outputs() { echo --labels "$work/$1.csv" --json "$work/$1.json" --png "$work/$1.png"; }

# shellcheck disable=SC2046
"$basins" "${args[@]}" --threads 1 $(outputs alone) >"$work/alone.txt"
[ "$(grep -c '^attractor' "$work/alone.txt")" -eq 3 ] || fail "not the three Wada attractors"
for np in 2 3; do
  # shellcheck disable=SC2046
  "${mpirun[@]}" -np "$np" "$basins" "${args[@]}" --threads 1 $(outputs "mpi$np") \
    >"$work/mpi$np.txt" 2>"$work/mpi$np.err" || { cat "$work/mpi$np.err"; fail "-np $np failed"; }
  for file in csv json png txt; do
    cmp "$work/alone.$file" "$work/mpi$np.$file" || fail "mpirun -np $np: another $file"
  done
done

# Processes given other arguments refuse together, before any start runs.
status=0
"${mpirun[@]}" -np 2 bash -c '"$0" "$@" --grid $((OMPI_COMM_WORLD_RANK + 4))' "$basins" \
  --quality 5 --frequency 1 --amplitude 1.66 >/dev/null 2>"$work/other.err" || status=$?
[ "$status" -eq 2 ] || fail "different arguments: exit status $status, not 2"
grep -q 'different arguments' "$work/other.err" || { cat "$work/other.err"; fail "not told"; }

# A labels file that cannot be written is refused by every process before any start runs.
status=0
"${mpirun[@]}" -np 2 "$basins" "${args[@]}" --labels "$work/missing/labels.csv" \
  >/dev/null 2>"$work/unwritable.err" || status=$?
[ "$status" -eq 1 ] || fail "unwritable labels: exit status $status, not 1"
grep -q "cannot write the labels '$work/missing/labels.csv'" "$work/unwritable.err" ||
  { cat "$work/unwritable.err"; fail "the unwritable labels are not told"; }

# The second process stopped alone by SIGTERM part-way: the first says so and writes nothing,
# within seconds, although its own share would run for minutes.
status=0
timeout 60 "${mpirun[@]}" -np 2 "${process_1_signals_itself[@]}" TERM "$basins" \
  --quality 5 --frequency 1 --amplitude 1.66 \
  --grid 1500 --threads 1 --labels "$work/stopped.csv" >/dev/null 2>"$work/stopped.err" ||
  status=$?
[ "$status" -ne 124 ] || fail "a stopped process: the first went on with its share for a minute"
[ "$status" -ne 0 ] || fail "a stopped process: exit status 0"
[ ! -e "$work/stopped.csv" ] || fail "a stopped process: labels written"
grep -q '^swaylab-basins: process 1 of 2 was stopped: no file is written$' "$work/stopped.err" ||
  { cat "$work/stopped.err"; fail "the first process does not say that the second stopped"; }
echo "under mpirun, swaylab-basins writes the files of one process"
