#!/usr/bin/env bash
# The plane window in a real X server with a window manager (Xvfb and openbox) on a 1366 × 768
# screen, as a user drives it: Ctrl+Shift+P on the main window opens it; Ctrl+T takes the main
# window's fields (a run far too long to finish) and F5 starts the plane; Esc stops it; a click
# on a point writes its parameters into the main window's fields; the close button (wmctrl -c)
# during a computation closes the window while the program goes on, and the window opens again
# with its key; the panel's box "Continue each point from its neighbour", clicked, makes F5 on
# the map refused in a box, and clicked again lets it compute; the main window's close button
# ends the program. Every step waits for what it needs (a window, a title, a change on the
# screen), never for a fixed time. With SWAYLAB_SCREENSHOTS set to a folder, a preset is drawn
# to its end and screenshots are kept.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 1366x768x24 import convert compare
x_server_window_manager
export XDG_CONFIG_HOME="$work/config"

keep_screenshot() {  # name window
  [ -n "${SWAYLAB_SCREENSHOTS:-}" ] && import -window "$2" "$SWAYLAB_SCREENSHOTS/$1.png" || true
}
# Types a text into a field of the main window (its centre in design pixels).
main_field() {  # x y text
  xdotool windowactivate --sync "$window"
  xdotool mousemove --window "$window" "$1" $(($2 + design_top)) click 1
  xdotool key ctrl+a type --delay 10 "$3"
}
open_plane() {
  xdotool windowactivate --sync "$window" key ctrl+shift+p
  plane=$(x_server_window '^Parameter plane')
  xdotool windowactivate --sync "$plane"
}
title() { xdotool getwindowname "$plane" 2>/dev/null || true; }
title_matches() { title | grep -Eq "$1"; }
# The main window's part (in design pixels) as a file, the main window raised first: on this
# screen the plane window covers it.
grab_main() {  # geometry file
  xdotool windowactivate --sync "$window"
  import -window "$window" "$work/main.png"
  convert "$work/main.png" -crop +0+"$design_top" +repage -crop "$1" +repage "$2"
}
main_differs_from() {  # geometry file
  grab_main "$1" "$work/main-now.png"
  [ "$(compare -metric AE "$2" "$work/main-now.png" null: 2>&1 || true)" != "0" ]
}

x_server_launch
# Each point far too long to finish: 600,000,000 steps.
main_field 812 226 600000000
open_plane
xdotool key ctrl+t F5
x_server_eventually 30 title_matches ' \([0-9]+ %\)$' ||
  x_server_abort "F5 started no computation: '$(title)'"

# Esc stops it.
xdotool windowactivate --sync "$plane" key Escape
x_server_eventually 30 title_matches '\(stopped\)$' || fail "Esc did not stop the plane: '$(title)'"

# A click on a point of the plane puts its parameters into the main window's fields: the
# amplitude's field changes. The frame is the black box at the right of the window.
grab_main 70x18+778+185 "$work/amplitude-before.png"
xdotool windowactivate --sync "$plane"
import -window "$plane" "$work/plane.png"
read -r frame_width frame_height frame_left frame_top < <(
  convert "$work/plane.png" -crop 60%x100%+400+120 +repage -fill white +opaque black \
    -trim -format '%w %h %X %Y\n' info: | tr -d '+')
xdotool windowactivate --sync "$plane"
xdotool mousemove --window "$plane" $((400 + frame_left + frame_width / 4)) \
  $((120 + frame_top + frame_height / 2)) click 1
x_server_eventually 10 main_differs_from 70x18+778+185 "$work/amplitude-before.png" ||
  fail "a click on a point did not fill the main window's amplitude"
keep_screenshot plane-click-main "$window"

# The close button during a computation: the window goes, the program and main window stay.
xdotool windowactivate --sync "$plane" key F5
x_server_eventually 30 title_matches ' \([0-9]+ %\)$' || fail "F5 did not compute again: '$(title)'"
wmctrl -i -c "$plane"
x_server_wait_window_gone '^Parameter plane'
kill -0 "$program_pid" 2>/dev/null || fail "closing the plane window ended the program"
xdotool search --all --onlyvisible --pid "$program_pid" --name '^Swaylab ' >/dev/null ||
  fail "the main window went with the plane window"
# It opens again, stopped and answering.
open_plane
x_server_eventually 10 title_matches '\(stopped\)$' ||
  fail "the window opened again is not the stopped plane: '$(title)'"

# The box "Continue each point from its neighbour", at the panel's foot: the panel scrolled
# down until the box shows, the only small white square in it (the fields are wide). Ticked, it
# refuses the map: the engine picked with the keys (Shift+Tab twice from the box), F5 opens the
# error box and the stopped plane stays; unticked, F5 computes on the map.
continuation_box() {  # prints the centre of the box's square in the window, or fails
  import -window "$plane" "$work/panel.png"
  convert "$work/panel.png" -crop 400x4000+0+0 +repage -fill black +opaque white \
    -define connected-components:verbose=true -define connected-components:area-threshold=40 \
    -connected-components 4 null: |
    awk '$5 == "srgb(255,255,255)" { split($2, g, /[x+]/)
      if (g[1] >= 8 && g[1] <= 30 && g[2] >= 8 && g[2] <= 30 && g[1] - g[2] <= 3 &&
          g[2] - g[1] <= 3) { print g[3] + int(g[1] / 2), g[4] + int(g[2] / 2); found = 1; exit } }
      END { exit !found }'
}
# The wheel at the panel's left margin, where no field, list or spin box takes it.
scrolled_to_box() {
  continuation_box >"$work/box" && return 0
  xdotool mousemove --window "$plane" 4 300 click 5
  return 1
}
# The error box is titled "Swaylab" as other windows of the program are: it is the new one.
titled_swaylab() {
  xdotool search --onlyvisible --pid "$program_pid" --name '^Swaylab$' 2>/dev/null | sort || true
}
error_box_shows() {
  comm -13 <(echo "$other_windows") <(titled_swaylab) | head -n 1 >"$work/error-box"
  [ -s "$work/error-box" ]
}
error_box_gone() { ! titled_swaylab | grep -qx "$error_box"; }
xdotool windowactivate --sync "$plane"
x_server_eventually 30 scrolled_to_box || x_server_abort "no continuation box in the panel"
read -r box_x box_y <"$work/box"
other_windows=$(titled_swaylab)
xdotool mousemove --window "$plane" "$box_x" "$box_y" click 1
xdotool key shift+Tab shift+Tab Down F5
x_server_eventually 60 error_box_shows || x_server_abort "ticked, the box did not refuse the map"
error_box=$(cat "$work/error-box")
title_matches '\(stopped\)$' || fail "the refused plane did not stay: '$(title)'"
xdotool windowactivate --sync "$error_box" key Return
x_server_eventually 30 error_box_gone || fail "Return did not close the error box"
xdotool windowactivate --sync "$plane"
xdotool mousemove --window "$plane" "$box_x" "$box_y" click 1
xdotool key F5
x_server_eventually 30 title_matches ' \([0-9]+ %\)$' ||
  fail "unticked, the box still refused the map: '$(title)'"
xdotool key Escape
x_server_eventually 30 title_matches '\(stopped\)$' || fail "Esc did not stop the map: '$(title)'"

if [ -n "${SWAYLAB_SCREENSHOTS:-}" ]; then
  # The first preset (Presets, alt+P), drawn to its end.
  shown() { xdotool search --onlyvisible --pid "$program_pid" --name '' 2>/dev/null | wc -l; }
  shows_more_than() { [ "$(shown)" -gt "$1" ]; }
  before=$(shown)
  xdotool windowactivate --sync "$plane" key alt+p
  x_server_eventually 30 shows_more_than "$before" || fail "alt+P opened no Presets menu"
  xdotool key Return
  x_server_eventually 600 title_matches 'frequency$' || fail "the preset did not end: '$(title)'"
  xdotool mousemove --window "$plane" $((400 + frame_left + frame_width / 2)) \
    $((120 + frame_top + frame_height / 2))
  keep_screenshot plane-window root
fi

wmctrl -i -c "$window"
x_server_expect_program_end "the main window's close button"
x_server_finish plane
