# Sourced by the tests that stop a tool with a signal once it has reached a given point.

fail() { echo "$*"; exit 1; }

# exists GLOB: true when a file matches GLOB (a tool's temporary file, say).
exists() { compgen -G "$1" >/dev/null; }

# signal_when SIGNAL PID CONDITION...: waits until the command CONDITION succeeds (polled every
# 0.05 s, for at most 60 s: a loaded machine may be slow to start the tool), then sends SIGNAL
# (INT or TERM) to PID and waits for it. Sets `status` to its exit status and `expected` to the
# status a tool stopped by SIGNAL ends with (128 + the signal's number).
signal_when() {
  local signal=$1 pid=$2
  shift 2
  local tries
  for tries in $(seq 1 1200); do
    "$@" && break
    kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the tool ended before '$*' held"
    sleep 0.05
  done
  "$@" || fail "SIG$signal: '$*' never held"
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  expected=$([ "$signal" = INT ] && echo 130 || echo 143)
}

# Words for mpirun's command line, between its own and the program's, followed by a signal
# (INT or TERM): process 1 sends itself that signal once the program, which replaces the shell
# keeping its process id, watches for it (the signal blocked in its main thread); the other
# processes run the program as it stands. For a process stopped alone, not through mpirun.
#   "${mpirun[@]}" -np 2 "${process_1_signals_itself[@]}" INT "$program" ARGS...
# shellcheck disable=SC2016
process_1_signals_itself=(bash -c '
  signal=$1
  shift
  if [ "$OMPI_COMM_WORLD_RANK" = 1 ]; then
    number=$(kill -l "$signal")
    program=$(readlink -f "$1")
    (until [ "$(readlink /proc/$$/exe)" = "$program" ] &&
       blocked=$(sed -n "s/^SigBlk:[[:space:]]*//p" /proc/$$/status) &&
       (((0x$blocked >> (number - 1)) & 1)); do
       [ -d /proc/$$ ] || exit 0
       sleep 0.02
     done
     kill -s "$signal" $$) &
  fi
  exec "$@"' _)
