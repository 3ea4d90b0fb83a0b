#!/usr/bin/env bash
# Both tools on the equation's engine give the same bytes (rows, measures, picture, record)
# whatever the threads of the sweep and whatever vector path the processor takes
# (SWAYLAB_ODE_PATH; a path this processor lacks is skipped).
#   tests/ode_tools.sh SWAYLAB_SECTION SWAYLAB_SWEEP
set -euo pipefail
section=$(readlink -f "$1")
sweep=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

paths=(scalar)
grep -q avx2 /proc/cpuinfo && paths+=(avx2)
grep -q avx512f /proc/cpuinfo && paths+=(avx512)

# Runs one tool into the folder $work/NAME: its rows, measures, picture, record and status.
run() {  # name tool args...
  local out=$work/$1 tool=$2 status=0
  shift 2
  mkdir "$out"
  (cd "$out" && "$tool" "$@" --measures m.csv --png p.png --metadata d.json >rows.csv 2>err.txt) ||
    status=$?
  echo "$status" >"$out/status"
}
same() {  # reference other
  local file
  for file in rows.csv m.csv p.png d.json err.txt status; do
    cmp -s "$work/$1/$file" "$work/$2/$file" || fail "$2: another $file than $1"
  done
}

# Quality -2 to 2: the values with no damping or a negative one fault, the rest go on.
values=(--engine ode --steps-per-period 50 --vary quality --from -2 --to 2 --count 7
  --steps 300000 --skip 0)
run sweep-1 "$sweep" "${values[@]}" --threads 1
[ "$(cat "$work/sweep-1/status")" -eq 1 ] || fail "a sweep with faults: status $(cat "$work/sweep-1/status")"
[ "$(wc -l <"$work/sweep-1/m.csv")" -eq 8 ] || fail "not a row of measures for each value"
for threads in 2 3; do
  run "sweep-$threads" "$sweep" "${values[@]}" --threads "$threads"
  same sweep-1 "sweep-$threads"
done
run section "$section" --engine ode --amplitude 1.5 --steps 2000000
[ "$(cat "$work/section/status")" -eq 0 ] || fail "section: status $(cat "$work/section/status")"
for path in "${paths[@]}"; do
  SWAYLAB_ODE_PATH=$path run "sweep-$path" "$sweep" "${values[@]}" --threads 2
  same sweep-1 "sweep-$path"
  SWAYLAB_ODE_PATH=$path run "section-$path" "$section" --engine ode --amplitude 1.5 \
    --steps 2000000
  same section "section-$path"
done
echo "the same bytes from ${paths[*]} and from 1, 2 and 3 threads"
