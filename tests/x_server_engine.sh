#!/usr/bin/env bash
# The plot menu's "Engine" in a real X server with a window manager, as a user reaches it: a
# right-click opens the menu and its keys pick the pendulum's equation, which the settings keep;
# "Run" then draws the equation's run, and the section saved through its dialog once the run
# has ended has one row a drive period and a record that names the engine. Every step waits
# for what it needs (a window, a file, a setting), never for a fixed time. With
# SWAYLAB_SCREENSHOTS set to a folder, the screenshot is kept there.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 1600x1000x24 import convert
x_server_window_manager
# The program's settings go to the test's own folder.
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/swaylab/swaylab.conf"

x_server_launch
xdotool windowactivate --sync "$window"

# The program's windows that show: the main window, and its menus and dialogs while open.
shown() { xdotool search --onlyvisible --pid "$program_pid" --name '' 2>/dev/null | wc -l; }
shows_more_than() { [ "$(shown)" -gt "$1" ]; }

# The plot's menu by the right button, then its submenu "Engine" (E) and its item "ODE" (O).
before=$(shown)
xdotool mousemove --window "$window" 200 $((500 + design_top)) click 3
x_server_eventually 30 shows_more_than "$before" || x_server_abort "the right-click opened no menu"
xdotool key e
x_server_eventually 30 shows_more_than $((before + 1)) || x_server_abort "no submenu Engine"
xdotool key o
x_server_eventually 30 grep -q '^engine=ode$' "$settings" 2>/dev/null ||
  fail "the equation was not kept in the settings: $(cat "$settings" 2>&1)"

# Run: the default 20,000,000 steps, 2000 s of the equation. Save section as CSV opens its
# dialog once the run has ended (keys during a run go to Esc alone).
xdotool mousemove --window "$window" 808 $((644 + design_top)) click 1
csv_dialog_id() {
  xdotool search --all --onlyvisible --pid "$program_pid" --name '^Save section as CSV$' \
    2>/dev/null | head -n 1 || true
}
dialog_shows() { [ -n "$(csv_dialog_id)" ]; }
# One press at a time, and none while the dialog shows: a press that comes while the program
# still maps the dialog of the one before must not reach it.
open_csv_dialog() {
  dialog_shows && return 0
  xdotool windowactivate --sync "$window" key ctrl+shift+s
  x_server_eventually 5 dialog_shows
}
x_server_eventually 240 open_csv_dialog || x_server_abort "no dialog to save the section"
dialog=$(csv_dialog_id)
[ -n "$dialog" ] || dialog=$(x_server_window '^Save section as CSV$')
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a type --delay 10 "$work/section.csv"
xdotool key Return
x_server_eventually 60 test -s "$work/section.json" || x_server_abort "no section saved"

# One row a drive period (9.42 s) from 0.15 s to 2000 s: 212, where the map gives thousands.
rows=$(($(wc -l <"$work/section.csv") - 1))
[ "$rows" -ge 200 ] && [ "$rows" -le 215 ] || fail "the equation's run kept $rows rows"
grep -q '"engine": "ode"' "$work/section.json" || fail "the record names no engine"
grep -q -- '--engine' "$work/section.json" || fail "the record's command does not remake the equation's rows"
if [ -n "${SWAYLAB_SCREENSHOTS:-}" ]; then
  import -window "$window" "$SWAYLAB_SCREENSHOTS/engine-ode.png"
fi

wmctrl -i -c "$window"
x_server_expect_program_end "the close button"
x_server_finish engine
