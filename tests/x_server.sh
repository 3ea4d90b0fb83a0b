# The common start of the tests that need a real X server; sourced, not run.
# After `x_server_start SCREEN TOOL...` (SCREEN such as 1024x768x24): the tools are there,
# $work is a private folder removed at exit, Xvfb runs on a free display named by $DISPLAY,
# and $program_pid, when a test sets it, is ended at exit too. `x_server_window_manager` then
# starts openbox, so that windows get frames and close buttons (`wmctrl -c` presses one). A
# check that fails calls `fail`; `x_server_finish NAME` ends the test.

work=""
failures=0
xvfb_pid=""
program_pid=""
window_manager_pid=""
x_server_cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$window_manager_pid" ] && kill "$window_manager_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$work" ] && rm -rf "$work"
}

x_server_start() {
  local screen=$1 tool
  shift
  for tool in Xvfb xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/dev.sh installs it)"; exit 1; }
  done
  work=$(mktemp -d)
  chmod 700 "$work"
  trap x_server_cleanup EXIT
  # A display number nobody uses; Xvfb writes it once it is ready. A server that does not
  # report within 20 seconds is ended and started again, twice at most, its log shown.
  # The number comes through a FIFO of our own, opened for reading and writing so that the
  # open does not wait for a writer.
  local attempt display_number=""
  mkfifo "$work/display"
  for attempt in 1 2 3; do
    exec {display_fd}<>"$work/display"
    Xvfb -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 20 -u "$display_fd" display_number || display_number=""
    exec {display_fd}<&-
    [[ "$display_number" =~ ^[0-9]+$ ]] && break
    echo "Xvfb did not report a display (attempt $attempt):"
    cat "$work/xvfb.log"
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    display_number=""
  done
  [ -n "$display_number" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$display_number"
  export XDG_RUNTIME_DIR="$work"
}

x_server_window_manager() {
  local tool
  for tool in openbox wmctrl; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/dev.sh installs it)"; exit 1; }
  done
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  window_manager_pid=$!
  local _
  for _ in $(seq 1 100); do
    wmctrl -m >/dev/null 2>&1 && return
    sleep 0.1
  done
  echo "the window manager did not start"
  cat "$work/openbox.log"
  exit 1
}

# After a close request to the program's main window: the program ends within 5 seconds with
# status 0, or the test's `fail` is told, naming WHAT; $program_pid is cleared either way.
x_server_expect_program_end() {  # what
  local _ status=0
  for _ in $(seq 1 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "$1: the program still runs"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
  else
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
  fi
  program_pid=""
}

# A check that failed: told, counted, and the test goes on.
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

# The test's end: passed, or failed with the program's log when a check failed.
x_server_finish() {  # the test's name
  if [ "$failures" -ne 0 ]; then
    [ ! -f "$work/program.log" ] || cat "$work/program.log"
    exit 1
  fi
  echo "X server $1 test passed"
}
