# The common start of the tests that need a real X server; sourced, not run.
# After `x_server_start SCREEN TOOL...` (SCREEN such as 1024x768x24): the tools are there,
# $work is a private folder removed at exit, Xvfb runs on a free display named by $DISPLAY,
# and $program_pid, when a test sets it, is ended at exit too.

work=""
xvfb_pid=""
program_pid=""
x_server_cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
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
  # A display number nobody uses; Xvfb writes it once it is ready.
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display_number
  read -r -t 20 -u "$display_fd" display_number
  export DISPLAY=":$display_number"
  export XDG_RUNTIME_DIR="$work"
}
