#!/usr/bin/env bash
# The basins window in a real X server with a window manager, as a user reaches it: Ctrl+Shift+A
# on the main window opens it, the preset picked from its menu by keys is computed with F5, its
# labels are saved through the dialog once the title says it is done, and its close button
# (wmctrl -c) closes it while the program goes on. Every step waits for what it needs (a
# window, a title, a file), never for a fixed time. With SWAYLAB_SCREENSHOTS set to a folder,
# the screenshot of the window is kept there.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 1600x1000x24 import convert
x_server_window_manager
export XDG_CONFIG_HOME="$work/config"

x_server_launch
xdotool windowactivate --sync "$window" key ctrl+shift+a
basins=$(x_server_window '^Basins of attraction')

# The program's windows that show: its windows, and their menus and dialogs while open.
shown() { xdotool search --onlyvisible --pid "$program_pid" --name '' 2>/dev/null | wc -l; }
shows_more_than() { [ "$(shown)" -gt "$1" ]; }

# The periodic preset (Presets, its second item): oscillations of period 2 on 200 × 200 starts,
# a few seconds of two threads.
before=$(shown)
xdotool windowactivate --sync "$basins" key alt+p
x_server_eventually 30 shows_more_than "$before" || x_server_abort "alt+P opened no Presets menu"
xdotool key Down Return
xdotool windowactivate --sync "$basins" key F5
x_server_eventually 300 xdotool search --all --onlyvisible --pid "$program_pid" \
  --name '^Basins of attraction: q = 2, .* g = 1.07 \(done\)$' >/dev/null ||
  x_server_abort "the basins were not done: $(xdotool getwindowname "$basins")"

# Save labels (Ctrl+Shift+S) through its dialog.
labels_dialog() {
  xdotool windowactivate --sync "$basins" key ctrl+shift+s
  x_server_eventually 2 xdotool search --all --onlyvisible --pid "$program_pid" --name '^Save labels$'
}
x_server_eventually 60 labels_dialog >/dev/null || x_server_abort "no dialog to save the labels"
dialog=$(x_server_window '^Save labels$')
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a type --delay 10 "$work/labels.csv"
xdotool key Return
x_server_eventually 60 test -s "$work/labels.csv" || x_server_abort "no labels saved"
rows=$(($(wc -l <"$work/labels.csv") - 1))
[ "$rows" -eq 40000 ] || fail "the labels have $rows rows, not 200 × 200"
labels=$(tail -n +2 "$work/labels.csv" | cut -d, -f3 | sort -u | tr '\n' ' ')
case "$labels" in
  "0 1 "*) ;;
  *) fail "the labels are '$labels', not the attractors 0, 1 and perhaps more" ;;
esac
if [ -n "${SWAYLAB_SCREENSHOTS:-}" ]; then
  import -window "$basins" "$SWAYLAB_SCREENSHOTS/basins-window.png"
fi

# The close button closes the window; the program and its main window go on.
wmctrl -i -c "$basins"
x_server_wait_window_gone '^Basins of attraction'
kill -0 "$program_pid" 2>/dev/null || fail "closing the basins window ended the program"
xdotool search --all --onlyvisible --pid "$program_pid" --name '^Swaylab ' >/dev/null ||
  fail "the main window went with the basins window"

wmctrl -i -c "$window"
x_server_expect_program_end "the main window's close button"
x_server_finish basins
