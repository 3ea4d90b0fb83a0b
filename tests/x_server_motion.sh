#!/usr/bin/env bash
# The motion window in a real X server with a window manager (Xvfb and openbox), as a user
# drives it: Ctrl+M opens it moving; Space pauses and resumes; "+" and "-" change the speed; a
# click in the phase portrait restarts from there; it keeps answering while the main window
# runs; D shows the second pendulum's distance strip and D again hides it; its close button
# closes it alone; the main window's close button ends the program with
# status 0. Then the window at scale 1.5. With SWAYLAB_SCREENSHOTS set to a folder, the
# screenshots are kept there.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 1920x1200x24 import convert compare
x_server_window_manager

keep_screenshot() {  # name
  [ -n "${SWAYLAB_SCREENSHOTS:-}" ] && import -window root "$SWAYLAB_SCREENSHOTS/$1.png" || true
}

# A part of the motion window (WxH+X+Y in its own pixels) as a file.
grab() {  # geometry file
  import -window "$motion" "$work/motion.png"
  convert "$work/motion.png" -crop "$1" +repage "$2"
}
# True when two grabs of the same part differ.
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }

start_program() {  # [NAME=value...]
  x_server_launch "$@"
  sleep 0.5
}
open_motion() {
  xdotool windowactivate --sync "$window"
  xdotool key ctrl+m
  motion=$(x_server_window '^Motion$')
  sleep 1
}

start_program
open_motion
# The parts: the pendulum on the left, the speed in the toolbar; the phase portrait is the yellow.
pendulum=300x500+10+120
speed=50x28+385+4
read -r portrait_width portrait_height portrait_left portrait_top < <(
  import -window "$motion" "$work/motion.png"
  convert "$work/motion.png" -fill black +opaque yellow -trim -format '%w %h %X %Y\n' info: |
    tr -d '+')
[ "$portrait_width" -gt 300 ] || fail "no phase portrait ($portrait_width x $portrait_height)"
keep_screenshot motion-100
# The pixel of a state (theta, omega) in the phase portrait: the plane spans +-378/119 across
# and +-309/97.104 up, as the main window's frame.
portrait_point() {
  awk -v t="$1" -v w="$2" -v l="$portrait_left" -v p="$portrait_top" -v W="$portrait_width" \
    -v H="$portrait_height" 'BEGIN { printf "%d %d\n", l + (t / (378 / 119) + 1) / 2 * W,
                                              p + (1 - w / (309 / 97.104)) / 2 * H }'
}

# Moving as it opens.
grab "$pendulum" "$work/a.png"; sleep 0.4; grab "$pendulum" "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "the pendulum does not move after opening"

# Space pauses, and resumes.
xdotool key space
sleep 0.2
grab "$pendulum" "$work/a.png"; sleep 0.4; grab "$pendulum" "$work/b.png"
differ "$work/a.png" "$work/b.png" && fail "Space did not pause"
xdotool key space
sleep 0.2
grab "$pendulum" "$work/a.png"; sleep 0.4; grab "$pendulum" "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "Space did not resume"

# "+" doubles the speed (the label changes), "-" halves it back (the label is as before).
grab "$speed" "$work/speed-1.png"
xdotool key plus
sleep 0.2
grab "$speed" "$work/speed-2.png"
differ "$work/speed-1.png" "$work/speed-2.png" || fail "+ did not change the speed"
xdotool key minus
sleep 0.2
grab "$speed" "$work/speed-back.png"
differ "$work/speed-1.png" "$work/speed-back.png" && fail "- did not halve the speed back"

# A click at theta 0, omega 0 restarts the pendulum hanging at rest: paused right after, the
# bob hangs below the pivot (bob blue, right under the circle's centre).
sleep 1
read -r x y < <(portrait_point 0 0)
xdotool mousemove --window "$motion" "$x" "$y" click 1 key space
sleep 0.3
import -window "$motion" "$work/motion.png"
read -r bob_x bob_y < <(convert "$work/motion.png" -crop 337x660+0+38 +repage \
  -fill black +opaque 'rgb(0,70,200)' -trim -format '%[fx:page.x+w/2] %[fx:page.y+h/2]\n' info:)
if ! awk -v x="$bob_x" -v y="$bob_y" 'BEGIN { exit !(x > 150 && x < 190 && y > 430) }'; then
  fail "the click did not restart from rest: bob at ($bob_x, $bob_y)"
fi
keep_screenshot motion-restarted
xdotool key space

# A long run in the main window; the motion window keeps answering meanwhile.
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 812 $((226 + design_top)) click 1  # total number of steps
xdotool key ctrl+a type --delay 20 2000000000
xdotool mousemove --window "$window" 808 $((644 + design_top)) click 1  # Run
sleep 1
x_server_readout_shows_a_run || fail "the main window's run did not start"
xdotool windowactivate --sync "$motion"
sleep 0.2
grab "$pendulum" "$work/a.png"; sleep 0.4; grab "$pendulum" "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "the motion stopped during the main window's run"
xdotool key space
sleep 0.2
grab "$pendulum" "$work/a.png"; sleep 0.4; grab "$pendulum" "$work/b.png"
differ "$work/a.png" "$work/b.png" && fail "Space did not pause during the main window's run"
xdotool key space
keep_screenshot motion-beside-a-run
xdotool windowactivate --sync "$window"
xdotool key Escape
sleep 0.5

# D runs a second pendulum: the strip of the two pendulums' distance appears, its curve in its
# own colour; D again takes it away.
# The pixels near the distance's colour in the lowest strip (the bottom right, above the status
# bar), where the energy strip is without the second pendulum.
distance_pixels() {
  import -window "$motion" "$work/motion.png"
  convert "$work/motion.png" -gravity SouthEast -crop 700x160+0+24 +repage -fuzz 20% \
    -fill black +opaque 'rgb(200,0,120)' -fill white -opaque 'rgb(200,0,120)' -colorspace gray \
    -format '%[fx:int(mean*w*h+0.5)]\n' info:
}
distance_strip_shown() { [ "$(distance_pixels)" -gt 40 ]; }
distance_strip_gone() { [ "$(distance_pixels)" -eq 0 ]; }
distance_strip_gone || fail "the distance's colour shows before the second pendulum"
xdotool windowactivate --sync "$motion"
xdotool key d
x_server_eventually 30 distance_strip_shown || fail "D did not show the second pendulum's strip"
keep_screenshot motion-second-pendulum
xdotool key d
x_server_eventually 30 distance_strip_gone || fail "D again did not take the strip away"

# The motion window's close button closes it alone, during motion; Ctrl+M opens it again.
wmctrl -i -c "$motion"
x_server_wait_window_gone '^Motion$'
kill -0 "$program_pid" 2>/dev/null || fail "closing the motion window ended the program"
open_motion

# The main window's close button ends the program, the motion window with it, with status 0.
wmctrl -i -c "$window"
x_server_expect_program_end "closing the main window"

# At scale 1.5 the window and its pictures are half as large again.
start_program QT_SCALE_FACTOR=1.5
open_motion
sleep 1
keep_screenshot motion-150
import -window "$motion" "$work/motion.png"
read -r scaled_width < <(convert "$work/motion.png" -fill black +opaque yellow -trim \
  -format '%w\n' info:)
if ! awk -v a="$portrait_width" -v b="$scaled_width" 'BEGIN { exit !(b > 1.35 * a && b < 1.65 * a) }'; then
  fail "the phase portrait is $scaled_width pixels wide at scale 1.5, $portrait_width at 1"
fi
grab "$pendulum" "$work/a.png"; sleep 0.4; grab "$pendulum" "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "the pendulum does not move at scale 1.5"

x_server_finish motion
