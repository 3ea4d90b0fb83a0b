#!/usr/bin/env bash
# swaylab-sweep under mpirun: two processes (one thread each, and two threads each, with groups
# of the default width and of 3 values) write the same rows and measures as one process alone
# running its values one at a time, faults included, on the map and on the equation; the rows
# go to a file that the first process writes itself, and whatever keeps them from it is refused
# or reported; SIGINT to mpirun ends every process with whole values written.
set -euo pipefail
sweep=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# OpenMPI's hwloc connects to every X display it finds (its OpenGL plugin); when the X server
# of a test running beside this one goes away meanwhile, Xlib ends that process with status 1.
export HWLOC_COMPONENTS=-gl
# As root, OpenMPI's mpirun needs to be told so; two processes on two cores may oversubscribe.
mpirun=(mpirun --allow-run-as-root --oversubscribe)
args=(--vary quality --from -2 --to 2 --count 9 --steps 200000 --skip 0 --per-crossing)
source "$(dirname "$0")/signal_stop.sh"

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

# The equation's engine: two processes give one process's rows and measures, faults included.
ode=(--engine ode --steps-per-period 64 --vary quality --from -2 --to 2 --count 9 --steps 200000
  --skip 0)
status=0
"$sweep" "${ode[@]}" --threads 1 --measures "$work/ode-alone-measures.csv" \
  >"$work/ode-alone.csv" 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "the equation, one process: exit status $status, not 1 (quality 0 faults)"
status=0
"${mpirun[@]}" -np 2 "$sweep" "${ode[@]}" --threads 2 --output "$work/ode-mpi.csv" \
  --measures "$work/ode-mpi-measures.csv" 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "the equation, mpirun -np 2: exit status $status, not 1"
cmp "$work/ode-alone.csv" "$work/ode-mpi.csv" || fail "the equation, mpirun -np 2: other rows"
cmp "$work/ode-alone-measures.csv" "$work/ode-mpi-measures.csv" ||
  fail "the equation, mpirun -np 2: other measures"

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
# The same over two processes, with values whose rows are too many for MPI to buffer: the first
# process stops at its first value, and the other, which would wait for ever to send its own,
# ends with the job.
status=0
timeout 60 "${mpirun[@]}" -np 2 "$sweep" --vary amplitude --from 1 --to 1.5 --count 6 \
  --steps 40000000 --skip 0 --threads 1 --output /dev/full 2>"$work/full.err" || status=$?
[ "$status" -eq 1 ] || { cat "$work/full.err"; fail "rows to /dev/full, two processes: exit status $status, not 1"; }
grep -q 'No space left on device' "$work/full.err" || { cat "$work/full.err"; fail "no reason"; }

# Processes started with other arguments (the colon syntax) stop before any value runs.
status=0
"${mpirun[@]}" -np 1 "$sweep" "${args[@]}" --output "$work/a.csv" : \
  -np 1 "$sweep" "${args[@]}" --count 5 --output "$work/a.csv" 2>"$work/differ.err" || status=$?
[ "$status" -eq 2 ] || fail "processes that disagree: exit status $status, not 2"
grep -q 'different arguments' "$work/differ.err" || { cat "$work/differ.err"; fail "no message"; }

# A process that refuses what the others accept ends the job within seconds, every process
# with the same status, and the first process tells its message: a decimal comma that only
# one process's locale reads; a picture that only one process's folder links to the rows'
# file; a folder for the rows that only the first process lacks. No rows file is left.
comma=(--vary amplitude --from 1,0 --to 1,5 --count 8 --steps 100000)
mkdir -p "$work/first" "$work/second/sub"
ln -s rows.csv "$work/second/picture.png"
refusals=(
  "2|process 1 of 2 refused to start: '1,0' is not a valid floating point value.|-x LC_ALL=de_DE.UTF-8|-x LC_ALL=C|${comma[*]} --output rows.csv"
  "2|process 1 of 2 refused to start: --output 'rows.csv' and --png 'picture.png' name the same file|||${args[*]} --output rows.csv --png picture.png"
  "1|cannot write the rows to 'sub/rows.csv': No such file or directory|||${args[*]} --output sub/rows.csv"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r expected message first_env second_env words <<<"$refusal"
  read -ra words <<<"$words"
  read -ra first_env <<<"$first_env"
  read -ra second_env <<<"$second_env"
  status=0
  timeout 20 "${mpirun[@]}" -np 1 -wdir "$work/first" "${first_env[@]}" "$sweep" "${words[@]}" : \
    -np 1 -wdir "$work/second" "${second_env[@]}" "$sweep" "${words[@]}" 2>"$work/refusal.err" ||
    status=$?
  [ "$status" -eq "$expected" ] || { cat "$work/refusal.err"; fail "'$message': exit status $status, not $expected"; }
  grep -qF "swaylab-sweep: $message" "$work/refusal.err" || { cat "$work/refusal.err"; fail "not told: $message"; }
  [ -z "$(ls -A "$work/first")" ] || fail "'$message' left $(ls -A "$work/first")"
done
# SIGINT to mpirun during a sweep over two processes: every process ends, and the rows written
# are whole values in order, each one's rows as a sweep of that value alone gives them; the
# picture is written and no temporary file is left. Value k runs 10,000 + k * 6,349,047.6
# steps (rounded), so the first values end one after another while the later ones would take
# minutes; value 0 has no section step.
mkdir "$work/tmp"
long=(--vary steps --from 10000 --to 400000000 --count 64 --threads 1)
# The rows go to a hidden file beside cut.csv until the sweep ends; either holds them.
values_written() {
  { cat "$work"/.cut.csv.* "$work/cut.csv" 2>/dev/null || true; } | tail -n +2 | cut -d, -f1 | uniq
}
TMPDIR="$work/tmp" "${mpirun[@]}" -np 2 "$sweep" "${long[@]}" --output "$work/cut.csv" \
  --png "$work/cut.png" 2>"$work/cut.err" &
launcher=$!
for _ in $(seq 1 600); do
  [ "$(values_written | wc -l)" -ge 2 ] && break  # values 1 and 2, one from each process
  sleep 0.1
done
kill -INT "$launcher"
status=0
wait "$launcher" || status=$?
[ "$status" -ne 0 ] || fail "mpirun interrupted: exit status 0"
# mpirun has ended; its processes end with it, a moment later on a loaded machine.
for _ in $(seq 1 200); do
  pgrep -f -- "--output $work/cut.csv" >/dev/null || break
  sleep 0.05
done
! pgrep -f -- "--output $work/cut.csv" >/dev/null || fail "a process outlived mpirun's interruption by 10 s"
[ "$(tail -c 1 "$work/cut.csv" | od -An -c | tr -d ' ')" = '\n' ] || fail "interrupted: the last row is cut"
file "$work/cut.png" | grep -q 'PNG image data' || fail "interrupted: no picture"
# The spill files have no name; Qt's runtime folder for the picture may be there.
[ -z "$(find "$work/tmp" -type f)" ] || fail "interrupted: temporary files left: $(ls -AR "$work/tmp")"
! ls "$work"/.cut.csv.* >/dev/null 2>&1 || fail "interrupted: the rows' hidden file is left"
values=$(values_written)
echo "$values" | awk '{ k = NR; if ($1 != int(10000 + k * (400000000 - 10000) / 63 + 0.5)) exit 1 }' ||
  fail "interrupted: not the first values in order: $(echo "$values" | tr '\n' ' ')"
[ "$(echo "$values" | wc -l)" -ge 2 ] || fail "interrupted: values lost: $(echo "$values" | tr '\n' ' ')"
for value in $values; do
  "$sweep" --vary steps --from "$value" --to "$value" --count 1 | tail -n +2 >"$work/one.csv"
  grep "^$value," "$work/cut.csv" | cmp -s - "$work/one.csv" ||
    fail "interrupted: value $value is not whole"
done

# A signal to another process alone (not through mpirun): the job still ends within seconds,
# with whole values in order written, and process 0 tells the stop.
rank_pid() {  # rank
  local pid
  for pid in $(pgrep -f -- "--output $work/one-signal.csv"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "OMPI_COMM_WORLD_RANK=$1" &&
      { echo "$pid"; return; }
  done
}
rm -f "$work/one-signal.csv"
"${mpirun[@]}" -np 2 "$sweep" "${long[@]}" --output "$work/one-signal.csv" 2>"$work/one.err" &
launcher=$!
for _ in $(seq 1 600); do
  [ "$({ cat "$work"/.one-signal.csv.* 2>/dev/null || true; } | tail -n +2 | cut -d, -f1 | uniq |
    wc -l)" -ge 2 ] && break
  sleep 0.1
done
kill -INT "$(rank_pid 1)"
for _ in $(seq 1 300); do kill -0 "$launcher" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$launcher" 2>/dev/null; then
  kill -KILL "$launcher"
  pkill -KILL -f -- "--output $work/one-signal.csv" || true
  cat "$work/one.err"
  fail "SIGINT to process 1 alone: the job still ran after 30 s"
fi
status=0
wait "$launcher" || status=$?
[ "$status" -ne 0 ] || fail "SIGINT to process 1 alone: exit status 0"
grep -Eq '^swaylab-sweep: process 1 of 2 was stopped: the rows hold the first [0-9]+ of the 64 values$' \
  "$work/one.err" || { cat "$work/one.err"; fail "process 1's stop is not told"; }
values=$(tail -n +2 "$work/one-signal.csv" | cut -d, -f1 | uniq)
echo "$values" | awk '{ k = NR; if ($1 != int(10000 + k * (400000000 - 10000) / 63 + 0.5)) exit 1 }' ||
  fail "SIGINT to process 1 alone: not the first values in order: $(echo "$values" | tr '\n' ' ')"

# The first process waiting for a value of its own that runs for minutes when the second stops
# alone: the job still ends within seconds, and the rows hold no value.
status=0
timeout 60 "${mpirun[@]}" -np 2 "${process_1_signals_itself[@]}" INT "$sweep" \
  --vary steps --from 2000000000 --to 10000 --count 3 --threads 1 \
  --output "$work/own.csv" 2>"$work/own.err" || status=$?
[ "$status" -ne 124 ] || fail "SIGINT to process 1 alone: process 0 went on with its value for a minute"
[ "$status" -ne 0 ] || fail "SIGINT to process 1 alone, process 0 on its own value: exit status 0"
grep -qx 'swaylab-sweep: process 1 of 2 was stopped: the rows hold the first 0 of the 3 values' \
  "$work/own.err" || { cat "$work/own.err"; fail "process 1's stop is not told, process 0 on its own value"; }
[ "$(wc -l <"$work/own.csv")" -eq 1 ] || fail "process 0 on its own value: rows of a value cut short"

echo "$(wc -l <"$work/alone.csv") rows and their measures, the same from one process and from mpirun -np 2"
