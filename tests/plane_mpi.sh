#!/usr/bin/env bash
# swaylab-sweep's plane under mpirun: two processes (one and two threads each) write the bytes
# of one process on one, two and three threads (measures, picture and record, each run in its
# own folder with the same names), from the fixed start and under --continuation (whose chains
# go whole to a process); an output that cannot be written is refused by every process before
# any point runs, and no file is left.
set -euo pipefail
sweep=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HWLOC_COMPONENTS=-gl QT_QPA_PLATFORM=offscreen
mpirun=(mpirun --allow-run-as-root --oversubscribe)
# Frequency across, so that the engine takes the points along the amplitude.
plane=(--vary frequency --from 0.6 --to 0.7 --count 7 --vary2 amplitude --from2 1.0 --to2 1.5
  --count2 5 --quality 2 --steps 2827440 --skip 942480 --steps-per-period 64
  --measures m.csv --png p.png --metadata r.json)
fail() { echo "$*"; exit 1; }

run() {  # folder, then the command before the plane's arguments
  local folder=$work/$1
  shift
  mkdir "$folder"
  (cd "$folder" && "$@" "${plane[@]}" 2>err.txt) || fail "$folder: exit status $?: $(cat "$folder/err.txt")"
}
for start in fixed continuation; do
  more=()
  [ "$start" = continuation ] && more=(--continuation)
  run "$start-one" "$sweep" --threads 1 "${more[@]}"
  [ "$(wc -l <"$work/$start-one/m.csv")" -eq 36 ] || fail "$start: not a row for each of the 35 points"
  run "$start-two" "$sweep" --threads 2 "${more[@]}"
  run "$start-three" "$sweep" --threads 3 --width 2 "${more[@]}"
  run "$start-mpi1" "${mpirun[@]}" -np 2 "$sweep" --threads 1 "${more[@]}"
  run "$start-mpi2" "${mpirun[@]}" -np 2 "$sweep" --threads 2 "${more[@]}"
  for other in two three mpi1 mpi2; do
    for file in m.csv p.png r.json; do
      cmp "$work/$start-one/$file" "$work/$start-$other/$file" || fail "$start-$other: another $file"
    done
  done
done
grep -q -- '--continuation' "$work/continuation-one/r.json" || fail "the record has no --continuation"

# An unwritable output: every process ends before any point runs, with the first's message.
mkdir "$work/refused"
status=0
(cd "$work/refused" && timeout 60 "${mpirun[@]}" -np 2 "$sweep" "${plane[@]}" \
  --png missing/p.png 2>err.txt) || status=$?
[ "$status" -eq 1 ] || fail "an unwritable picture under mpirun: exit status $status, not 1"
grep -q "cannot write the picture 'missing/p.png'" "$work/refused/err.txt" ||
  { cat "$work/refused/err.txt"; fail "the picture's refusal is not told"; }
[ "$(ls -A "$work/refused")" = err.txt ] || fail "files left: $(ls -A "$work/refused")"
echo "a plane of 35 points, fixed start and continuation: the same measures, picture and record on 1, 2, 3 threads and mpirun -np 2"
