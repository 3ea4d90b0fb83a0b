#!/usr/bin/env bash
# Starts the program in a real X server (Xvfb), sets a short run, clicks "Run", checks the
# screenshot's pixels; clicks a starting point, starts a long run, enlarges the window and
# stops the run with Esc; saves the picture and the section (and its record beside it) through
# their dialogs; clicks "Exit" and expects exit status 0.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 1024x768x24 import convert identify

x_server_launch
xdotool windowmove --sync "$window" 0 0
sleep 0.5

pixel() { import -window root "$work/screen.png" && convert "$work/screen.png" -format "%[hex:p{$1,$2}]" info:; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }

# "total number of steps": 94226 steps end on the first section step.
click 812 $((226 + design_top))
xdotool key ctrl+a type --delay 20 94226
click 808 $((644 + design_top))  # Run
for _ in $(seq 1 100); do
  [ "$(pixel 481 $((363 + design_top)))" = "000000" ] && break
  sleep 0.1
done
expect_pixel() {
  local actual
  actual=$(pixel "$1" "$2")
  if [ "$actual" != "$3" ]; then
    fail "pixel ($1, $2): expected $3, got $actual"
  fi
}
expect_pixel 480 $((362 + design_top)) 000000  # the first square
expect_pixel 481 $((363 + design_top)) 000000
expect_pixel 482 $((363 + design_top)) FFFF00  # the frame beside it
expect_pixel 100 $((333 + design_top)) FF0000  # the horizontal axis
expect_pixel 5 $((5 + design_top)) 800000      # the window's ground

# A click in the plot sets the starting state: (510, 236) is theta0 1, omega0 0.9989.
click 510 $((236 + design_top))
# A long run from there, without skipped steps; the window grows during the run and Esc stops it.
click 812 $((226 + design_top))
xdotool key ctrl+a type --delay 20 100000000
click 812 $((258 + design_top))
xdotool key ctrl+a type --delay 20 0
click 808 $((644 + design_top))  # Run
sleep 0.5
xdotool windowsize --sync "$window" 1600 1300 2>/dev/null || xdotool windowsize "$window" 1600 1300
sleep 0.3
xdotool key Escape
sleep 0.3
kill -0 "$program_pid" 2>/dev/null || { echo "the program died during the run"; exit 1; }

# Save the picture and the section through their dialogs.
save_through_dialog() {  # keys, dialog title, path
  xdotool windowfocus --sync "$window"  # without a window manager focus stays where it was set
  xdotool key "$1"
  local dialog
  dialog=$(x_server_window "^$2\$")
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key ctrl+a type --delay 10 "$3"
  xdotool key Return
  for _ in $(seq 1 200); do [ -s "$3" ] && break; sleep 0.1; done
}
save_through_dialog ctrl+s "Save picture" "$work/picture.png"
save_through_dialog ctrl+s "Save picture" "$work/picture.pdf"
save_through_dialog ctrl+shift+s "Save section as CSV" "$work/section.csv"
if [ "$(identify -format '%wx%h' "$work/picture.png" 2>/dev/null)" != "782x660" ]; then
  fail "the saved picture is missing or not 782 x 660"
fi
# A name ending in .pdf saves a PDF page of the picture's size: 782 x 660 pixels at 96 to the inch.
[ "$(head -c 5 "$work/picture.pdf" 2>/dev/null)" = "%PDF-" ] || fail "the picture saved as .pdf is no PDF"
if command -v pdfinfo >/dev/null; then
  pdfinfo "$work/picture.pdf" | grep -q '^Page size: *587 x 495 pts' ||
    fail "the PDF's page is not the picture's size: $(pdfinfo "$work/picture.pdf" | grep 'Page size')"
fi
# The first row starts from the clicked state: theta 1 + 0.0001 * (0.9989 + 0.00001) = 1.000099891.
if ! sed -n 2p "$work/section.csv" | grep -q '^0,0.0001,1.000099891'; then
  fail "the saved section does not start from the clicked point: $(sed -n 2p "$work/section.csv")"
fi
rows=$(wc -l <"$work/section.csv")
if [ "$rows" -lt 100 ] || [ "$rows" -gt 40000 ]; then
  fail "the stopped run kept $rows rows"
fi
# Beside the rows, their record: the command that makes them again ends where the run stopped.
for _ in $(seq 1 200); do [ -s "$work/section.json" ] && break; sleep 0.1; done
if ! grep -q '"command": "swaylab-section --theta0 1 --omega0 0.9989 .*--steps [0-9]' \
  "$work/section.json" 2>/dev/null; then
  fail "no record beside the saved section: $(cat "$work/section.json" 2>&1)"
fi

click 952 $((644 + design_top))  # Exit
x_server_expect_program_end "Exit"

x_server_finish smoke
