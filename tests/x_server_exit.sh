#!/usr/bin/env bash
# Ends the program during a long run in a real X server with a window manager (Xvfb and
# openbox), as a user would: "Exit" clicked, the window's close button (wmctrl -c), and Esc
# followed by the close button. Each time the program must end promptly with status 0.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 1024x768x24 import convert
x_server_window_manager


# Starts the program and a run of 2,000,000,000 steps, which goes on far longer than the test.
start_long_run() {
  x_server_launch
  xdotool windowactivate --sync "$window"
  xdotool mousemove --window "$window" 812 $((226 + design_top)) click 1  # total number of steps
  xdotool key ctrl+a type --delay 20 2000000000
  xdotool mousemove --window "$window" 808 $((644 + design_top)) click 1  # Run
  x_server_eventually 60 x_server_readout_shows_a_run || fail "$1: the run did not start"
}

# Each way of ending the program ends it within 5 s with status 0, during a long run.
start_long_run "Exit"
xdotool mousemove --window "$window" 952 $((644 + design_top)) click 1  # Exit
x_server_expect_program_end "Exit"

start_long_run "close button"
wmctrl -i -c "$window"
x_server_expect_program_end "close button"

start_long_run "Esc, then the close button"
xdotool key Escape
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "Esc ended the program"
wmctrl -i -c "$window"
x_server_expect_program_end "Esc, then the close button"

x_server_finish exit
