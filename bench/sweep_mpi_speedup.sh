#!/usr/bin/env bash
# Times the same sweep in one process of one thread and in two MPI processes of one thread each
# (three runs each, the median), and prints the speed-up.
set -euo pipefail
sweep=$1
# Long enough (about 13 s alone) that the start of mpirun and MPI, about 0.45 s, weighs little.
args=(--vary amplitude --from 1.0 --to 1.5 --count 32 --steps 5000000 --threads 1)
mpirun=(mpirun --allow-run-as-root --oversubscribe -np 2)
median_seconds() {
  local times=()
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" "${args[@]}" >/dev/null
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 2p
}
alone=$(median_seconds "$sweep")
mpi=$(median_seconds "${mpirun[@]}" "$sweep")
printf 'sweep, one process of one thread: %.3f s\n' "$alone"
printf 'sweep, mpirun -np 2, one thread each: %.3f s\n' "$mpi"
printf 'ratio: MPI speed-up (one process / two processes) = %.3f\n' \
  "$(awk -v a="$alone" -v b="$mpi" 'BEGIN { print a / b }')"
