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
