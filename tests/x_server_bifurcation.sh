#!/usr/bin/env bash
# The bifurcation window in a real X server with a window manager (Xvfb and openbox), as a user
# drives it: Ctrl+B opens it with the main window's fields; F5 computes while a click in the
# main window still writes its start point; the rows saved through the file dialog are
# swaylab-sweep's bytes; a box dragged over the diagram zooms and Backspace goes back; a click
# on a column fills the main window's amplitude and a double-click runs it there; Esc stops a
# computation; the close button during a computation closes the window and ends its threads;
# it computes while the main window runs; the main window's close button during a computation
# ends the program. Then screenshots at scales 1.5 and 2. With SWAYLAB_SCREENSHOTS set to a
# folder, the screenshots are kept there.
set -euo pipefail

program=$1
sweep=$2
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 3840x2400x24 import convert compare
x_server_window_manager

keep_screenshot() {  # name window
  [ -n "${SWAYLAB_SCREENSHOTS:-}" ] && import -window "$2" "$SWAYLAB_SCREENSHOTS/$1.png" || true
}

start_program() {  # [NAME=value...]
  x_server_launch "$@"
  sleep 0.5
}
# Types a text into a field of the main window (its centre in design pixels).
main_field() {  # x y text
  window=$(x_server_window '^Swaylab ')
  xdotool windowactivate --sync "$window"
  xdotool mousemove --window "$window" "$1" $(($2 + design_top)) click 1
  xdotool key ctrl+a type --delay 10 "$3"
}
open_diagram() {
  window=$(x_server_window '^Swaylab ')
  xdotool windowactivate --sync "$window"
  xdotool key ctrl+b
  diagram=$(x_server_window '^Bifurcation diagram')
  # Beside the main window's design, so that both show whole.
  xdotool windowmove --sync "$diagram" 1300 60
  sleep 1
  xdotool windowactivate --sync "$diagram"
}
title() { xdotool getwindowname "$diagram" 2>/dev/null || true; }
# Waits until the title matches (a regular expression) or the seconds pass.
wait_title() {  # pattern seconds
  local _
  for _ in $(seq 1 $(($2 * 10))); do
    title | grep -Eq "$1" && return 0
    sleep 0.1
  done
  return 1
}
# The diagram's frame: its top right corner is the top right of the black in the view.
find_frame() {
  import -window "$diagram" "$work/diagram.png"
  read -r frame_width frame_height frame_left frame_top < <(
    convert "$work/diagram.png" -crop 60%x100%+500+0 +repage -fill white +opaque black \
      -trim -format '%w %h %X %Y\n' info: | tr -d '+')
  frame_left=$((frame_left + 500))
  frame_right=$((frame_left + frame_width))
}
# A part of the diagram window (WxH+X+Y) as a file, and whether two such files differ.
grab() {
  import -window "$diagram" "$work/grab.png"
  convert "$work/grab.png" -crop "$1" +repage "$2"
}
grab_main() {
  window=$(x_server_window '^Swaylab ')
  import -window "$window" "$work/main.png"
  # In design pixels: from under the menu bar.
  convert "$work/main.png" -crop +0+"$design_top" +repage -crop "$1" +repage "$2"
}
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
# True when a part of the main window (WxH+X+Y) now differs from an earlier grab of it.
main_differs_from() {  # geometry file
  grab_main "$1" "$work/main-now.png"
  differ "$2" "$work/main-now.png"
}
main_is_active() { [ "$(xdotool getactivewindow)" = "$window" ]; }
tasks() { ls "/proc/$program_pid/task" | wc -l; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }

start_program
# A computation long enough (some minutes) to be going on however slowly the click comes.
main_field 812 226 60000000  # total number of steps
open_diagram
title | grep -qx 'Bifurcation diagram' || fail "the window opens with the title '$(title)'"
keep_screenshot bifurcation-opened "$diagram"

# F5 computes; meanwhile a click in the main window's plot writes its start point there.
xdotool key F5
wait_title ' \([0-9]+ %\)$' 10 || fail "F5 did not start a computation: '$(title)'"
grab_main 70x18+778+24 "$work/theta-before.png"
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" $((391 + 238)) $((333 + design_top)) click 1  # theta 2, omega 0
x_server_eventually 30 main_differs_from 70x18+778+24 "$work/theta-before.png" ||
  fail "the main window did not answer a click during the computation"
title | grep -Eq ' \([0-9]+ %\)$' || fail "the computation ended before the click: '$(title)'"
xdotool windowactivate --sync "$diagram"
xdotool key Escape
wait_title '\(stopped\)$' 30 || fail "Esc did not stop the long computation: '$(title)'"

# The columns whose rows are saved next, taken from the main window's fields (Ctrl+T).
main_field 812 226 200000
xdotool windowactivate --sync "$diagram"
xdotool key ctrl+t F5
wait_title 'to 1.5$' 120 || fail "the computation did not end: '$(title)'"
keep_screenshot bifurcation-100 "$diagram"

# Save rows (Ctrl+Shift+S) through the file dialog: swaylab-sweep's bytes. The name is typed
# once the dialog has the keyboard's focus, and the file compared once it is in place.
xdotool key ctrl+shift+s
dialog=$(x_server_window '^Save rows$')
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a type --delay 10 "$work/rows.csv"
xdotool key Return
x_server_eventually 60 test -s "$work/rows.csv" || fail "the dialog saved no rows"
# The start is the point that the click wrote: theta 2, omega 0.
LC_ALL=C "$sweep" --vary amplitude --from 1.0 --to 1.5 --count 400 --theta0 2 --omega0 0 \
  --frequency 0.6666666 --position 0 --quality 2.00 --steps 200000 --skip 2000 --pixel 1 \
  --scale 1 >"$work/sweep.csv"
cmp "$work/rows.csv" "$work/sweep.csv" || fail "the rows saved are not swaylab-sweep's"

# A box dragged over the diagram zooms into it; Backspace goes back. (Shorter runs from here.)
main_field 812 226 100000
xdotool windowactivate --sync "$diagram"
xdotool key ctrl+t F5
wait_title 'to 1.5$' 120 || fail "the short computation did not end: '$(title)'"
find_frame
x1=$((frame_right - 300)) x2=$((frame_right - 120)) y1=$((frame_top + 40)) y2=$((frame_top + 200))
xdotool mousemove --window "$diagram" "$x1" "$y1" mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --window "$diagram" $((x1 + (x2 - x1) * step / 4)) $((y1 + (y2 - y1) * step / 4))
  sleep 0.05
done
xdotool mouseup 1
wait_title 'from 1\.[0-9]+ to 1\.[0-9]+' 5 || fail "the box did not zoom: '$(title)'"
zoomed=$(title)
title | grep -q 'from 1.0 to 1.5' && fail "the box did not change the range: '$zoomed'"
wait_title 'to 1\.[0-9]+$' 120 || fail "the zoomed computation did not end: '$(title)'"
keep_screenshot bifurcation-zoomed "$diagram"
xdotool key BackSpace
wait_title 'from 1.0 to 1.5' 5 || fail "Backspace did not go back: '$(title)'"
wait_title 'to 1.5$' 120 || fail "the computation after Backspace did not end: '$(title)'"

# A click on a column puts its value into the main window's amplitude field; a double-click
# runs it there and brings the main window to the front.
grab_main 70x18+778+185 "$work/amplitude-before.png"
find_frame
xdotool mousemove --window "$diagram" $((frame_right - 100)) $((frame_top + 100)) click 1
x_server_eventually 5 main_differs_from 70x18+778+185 "$work/amplitude-before.png" ||
  fail "a click on a column did not fill the main window's field"
xdotool mousemove --window "$diagram" $((frame_right - 50)) $((frame_top + 100)) click --repeat 2 --delay 60 1
x_server_eventually 5 main_is_active || fail "a double-click did not raise the main window"
# The readouts, blank until a run, show the run's newest section point.
x_server_eventually 10 x_server_readout_shows_a_run ||
  fail "a double-click did not run the column in the main window"
keep_screenshot bifurcation-double-click root

# Esc stops a long computation; the diagram stays as it is.
main_field 812 226 3000000
xdotool windowactivate --sync "$diagram"
xdotool key ctrl+t F5
wait_title ' \([1-9][0-9]* %\)$' 60 || fail "the long computation did not start: '$(title)'"
xdotool key Escape
wait_title '\(stopped\)$' 5 || fail "Esc did not stop the computation: '$(title)'"
find_frame
grab 300x300+$((frame_right - 310))+$((frame_top + 5)) "$work/a.png"
sleep 0.5
grab 300x300+$((frame_right - 310))+$((frame_top + 5)) "$work/b.png"
differ "$work/a.png" "$work/b.png" && fail "the diagram changed after Esc"
keep_screenshot bifurcation-stopped "$diagram"

# The close button during a computation: the window goes, its threads end, the program stays.
threads_idle=$(tasks)
xdotool key F5
wait_title ' \([0-9]+ %\)$' 10 || fail "F5 did not start again: '$(title)'"
has_workers() { [ "$(tasks)" -ge $((threads_idle + 2)) ]; }
x_server_eventually 30 has_workers || fail "no worker threads: $threads_idle, then $(tasks)"
threads_busy=$(tasks)
wmctrl -i -c "$diagram"
x_server_wait_window_gone '^Bifurcation diagram'
kill -0 "$program_pid" 2>/dev/null || fail "closing the bifurcation window ended the program"
workers_gone() { [ "$(tasks)" -le "$threads_idle" ]; }
x_server_eventually 30 workers_gone
[ "$(tasks)" -le "$threads_idle" ] || fail "threads left after closing: $(tasks) of $threads_busy"
before=$(cpu_ticks); sleep 1; after=$(cpu_ticks)
[ $((after - before)) -lt 30 ] || fail "the program still computes after closing: $((after - before)) ticks a second"

# A run in the main window; the bifurcation window computes and answers meanwhile.
main_field 812 226 200000
open_diagram  # takes the fields again
main_field 812 226 2000000000
xdotool mousemove --window "$window" 808 $((644 + design_top)) click 1  # Run
sleep 1
xdotool windowactivate --sync "$diagram"
xdotool key F5
wait_title ' \([0-9]+ %\)$' 10 || fail "F5 did not compute during the main window's run: '$(title)'"
wait_title 'to 1.5$' 120 || fail "the computation did not end during the main window's run"
keep_screenshot bifurcation-beside-a-run root
kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
xdotool windowactivate --sync "$window"
xdotool key Escape
sleep 0.5

# The main window's close button during a computation ends the program with status 0.
xdotool windowactivate --sync "$diagram"
main_field 812 226 3000000
xdotool windowactivate --sync "$diagram"
xdotool key ctrl+t F5
wait_title ' \([0-9]+ %\)$' 10 || fail "F5 did not start the last computation: '$(title)'"
wmctrl -i -c "$window"
x_server_expect_program_end "closing the main window during a computation"

# At scales 1.5 and 2 the window is legible: its diagram frame is as much larger.
frame_at() {  # scale; sets frame_width
  start_program QT_SCALE_FACTOR="$1"
  main_field $(awk -v s="$1" 'BEGIN { printf "%d %d", 812 * s, 226 * s }') 100000
  open_diagram
  xdotool key F5
  wait_title 'to 1.5$' 120 || fail "no diagram at scale $1"
  # The frame is measured once the view has painted the end: the same width twice running.
  frame_settled() {
    find_frame
    local first=$frame_width
    find_frame
    [ "$frame_width" -gt 0 ] && [ "$frame_width" = "$first" ]
  }
  x_server_eventually 30 frame_settled || fail "the frame does not settle at scale $1"
  keep_screenshot "bifurcation-$(awk -v s="$1" 'BEGIN { print s * 100 }')" "$diagram"
  x_server_kill_program
}
frame_at 1
width_1=$frame_width
for scale in 1.5 2; do
  frame_at "$scale"
  awk -v a="$width_1" -v b="$frame_width" -v s="$scale" \
    'BEGIN { exit !(b > 0.85 * s * a && b < 1.15 * s * a) }' ||
    fail "the diagram is $frame_width pixels wide at scale $scale, $width_1 at 1"
done

x_server_finish bifurcation
