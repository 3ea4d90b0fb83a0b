#!/usr/bin/env bash
# swaylab-sweep without its MPI module (a desktop without the package swaylab-mpi): started
# alone it runs; started by an MPI launcher it refuses with exit status 2 and says what to
# install, instead of letting every process write every row.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the program in a folder of its own, with no module beside it or below.
cp "$1" "$work/swaylab-sweep"
sweep="$work/swaylab-sweep"
args=(--vary amplitude --from 1.0 --to 1.1 --count 2 --steps 20000 --skip 0 --per-crossing)

env -u OMPI_COMM_WORLD_SIZE -u PMIX_RANK -u PMI_SIZE -u PMI_RANK \
  "$sweep" "${args[@]}" >"$work/alone.csv"
[ "$(wc -l <"$work/alone.csv")" -eq 3 ] || { echo "alone: other rows"; exit 1; }

for variable in OMPI_COMM_WORLD_SIZE PMIX_RANK PMI_SIZE PMI_RANK; do
  status=0
  env "$variable=1" "$sweep" "${args[@]}" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || { echo "$variable: exit status $status, not 2"; exit 1; }
  [ ! -s "$work/out" ] || { echo "$variable: rows written"; exit 1; }
  grep -q '^swaylab-sweep: started by an MPI launcher, but the MPI support cannot be loaded (install the package swaylab-mpi' "$work/err" ||
    { cat "$work/err"; echo "$variable: the error does not say what to install"; exit 1; }
  grep -q "$work/swaylab-mpi.so: not installed" "$work/err" ||
    { cat "$work/err"; echo "$variable: the error does not name where it looked"; exit 1; }
done
echo "without its MPI module, swaylab-sweep runs alone and refuses an MPI launcher"
