# The common start of the tests that need a real X server; sourced, not run.
# After `x_server_start SCREEN TOOL...` (SCREEN such as 1024x768x24): the tools are there,
# $work is a private folder removed at exit, Xvfb runs on a free display named by $DISPLAY,
# and $program_pid, when a test sets it, is ended at exit too. `x_server_window_manager` then
# starts openbox, so that windows get frames and close buttons (`wmctrl -c` presses one).
# `x_server_launch` starts the program and finds its main window by its process id;
# `x_server_window` finds another of its windows. A check that fails calls `fail`;
# `x_server_finish NAME` ends the test. A command that fails outside a check ends the test
# with its line and its words.
#
# Windows come and go while xdotool walks the window tree (a program that just ended, a dialog
# that closed): the X error that follows is retried, not fatal, and windows are found by the
# program's process id, so that a dying instance's window is never taken for the new one's.

set -E
x_server_on_error() {  # status command
  local where="${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}" i
  for ((i = 1; i < ${#FUNCNAME[@]} - 1; i++)); do
    where+=" in ${FUNCNAME[i]}, called at ${BASH_SOURCE[i + 1]##*/}:${BASH_LINENO[i]}"
  done
  echo "FAILED: $where: '$2' ended with status $1" >&2
  [ "$BASH_SUBSHELL" -ne 0 ] || [ -z "$work" ] || [ ! -f "$work/program.log" ] ||
    cat "$work/program.log"
}
trap 'x_server_on_error $? "$BASH_COMMAND"' ERR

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
    # type -P: the program itself, not the xdotool function below.
    type -P "$tool" >/dev/null || { echo "missing $tool (scripts/dev.sh installs it)"; exit 1; }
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
    # -noreset: a server resets when its last client leaves, and refuses connections while it
    # does; a probe that came and went would make the window manager's start fail.
    Xvfb -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp -noreset \
      >"$work/xvfb.log" 2>&1 &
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

# xdotool, its transient X errors retried: a window that vanished while xdotool walked the
# tree or looked at it ends xdotool through Xlib's error handler.
xdotool() {
  local attempt status out err
  out=$(mktemp -p "$work") err=$(mktemp -p "$work")
  for attempt in $(seq 1 20); do
    status=0
    command xdotool "$@" >"$out" 2>"$err" || status=$?
    grep -q 'X Error of failed request' "$err" || break
    sleep 0.1
  done
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  [ "$status" -eq 0 ] || echo "(xdotool $* ended with status $status)" >&2
  return "$status"
}

# A test that cannot go on: told as a failure, with the program's log, and the test ends.
x_server_abort() {  # what
  echo "FAILED: $1" >&2
  [ "$BASH_SUBSHELL" -ne 0 ] || [ ! -f "$work/program.log" ] || cat "$work/program.log"
  exit 1
}

# Prints the id of the program's visible window whose title matches PATTERN, waiting for it up
# to a minute (a loaded machine starts a program slowly).
x_server_window() {  # pattern
  local _ id
  for _ in $(seq 1 600); do
    id=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "$1" 2>/dev/null | head -n 1 ||
      true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || x_server_abort "the program ended before its window '$1' showed"
    sleep 0.1
  done
  x_server_abort "no window '$1' of the program within a minute"
}

# Waits until no visible window's title matches PATTERN (a closed window or an ended program's).
x_server_wait_window_gone() {  # pattern
  local _
  for _ in $(seq 1 300); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  fail "the window '$1' stayed open"
}

# Sets $design_top to the row of the main window where its design starts, under its menu bar:
# the first row of the window's maroon ground at its left edge, once the window shows it.
x_server_find_design_top() {
  local _ row
  for _ in $(seq 1 600); do
    import -window "$window" "$work/design-top.png" 2>/dev/null || true
    row=$(convert "$work/design-top.png" -crop 1x400+2+0 +repage txt:- 2>/dev/null |
      awk -F'[,:]' '/#800000/ { print $2; exit }' || true)
    [ -n "$row" ] && [ "$row" -gt 0 ] && { design_top=$row; return 0; }
    sleep 0.1
  done
  x_server_abort "the main window showed no design under its menu bar within a minute"
}

# Starts the program with the given environment, once the windows of any earlier instance are
# gone, and finds its main window: $program_pid and $window, and $design_top, the height of the
# menu bar above the design in the window's pixels (a design pixel y is at y + $design_top).
x_server_launch() {  # [NAME=value...]
  x_server_wait_window_gone '^Swaylab '
  env "$@" "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  window=$(x_server_window '^Swaylab ')
  x_server_find_design_top
}

# Ends the program (SIGTERM) and waits until it and its windows are gone.
x_server_kill_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  x_server_wait_window_gone '^Swaylab '
}

x_server_window_manager() {
  local tool attempt _
  for tool in openbox wmctrl; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/dev.sh installs it)"; exit 1; }
  done
  # Started again, twice at most, when it ends without taking the display.
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    window_manager_pid=$!
    for _ in $(seq 1 200); do
      wmctrl -m >/dev/null 2>&1 && return
      kill -0 "$window_manager_pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "the window manager did not start on $DISPLAY (attempt $attempt):"
    cat "$work/openbox.log"
    kill "$window_manager_pid" 2>/dev/null || true
    wait "$window_manager_pid" 2>/dev/null || true
    window_manager_pid=""
  done
  echo "the window manager did not start; Xvfb's log:"
  cat "$work/xvfb.log"
  exit 1
}

# After a close request to the program's main window: the program ends within 10 seconds with
# status 0 and its windows go, or the test's `fail` is told, naming WHAT; $program_pid is
# cleared either way.
x_server_expect_program_end() {  # what
  local _ status=0
  for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "$1: the program still runs"
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  else
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
  fi
  program_pid=""
  x_server_wait_window_gone '^Swaylab '
}

# True when the main window's "actual time at PS" readout, blank until a run, shows a time: a
# run has started there (its dark pixels, at scale 1).
x_server_readout_shows_a_run() {
  import -window "$window" "$work/readout.png"
  [ "$(convert "$work/readout.png" -crop 65x15+780+559 +repage -colorspace gray -threshold 50% \
    -negate -format '%[fx:int(mean*w*h)]' info:)" -gt 0 ]
}

# Runs a check (a command) until it passes, for up to SECONDS: what a window shows after a
# click or a key comes when the program has drawn it, later on a busy machine.
x_server_eventually() {  # seconds command...
  local seconds=$1 _
  shift
  for _ in $(seq 1 $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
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
