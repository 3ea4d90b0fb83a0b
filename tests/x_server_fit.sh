#!/usr/bin/env bash
# Every window of the program fits the screen, in a real X server with a window manager (Xvfb
# and openbox): on a screen of SIZE at each SCALE (QT_SCALE_FACTOR), the main window's hint line
# and its foot's lines (the run's state and measures, after a run) show inside the screen's
# available area, and the motion, bifurcation, basins and help windows (their status bars at
# their feet) open inside it and can be made smaller. With SWAYLAB_SCREENSHOTS set to a
# folder, the screenshots are kept there.
#   tests/x_server_fit.sh SWAYLAB SIZE SCALE...
set -euo pipefail

program=$1
size=$2
shift 2
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start "${size}x24" import convert xwininfo xprop
x_server_window_manager
export XDG_CONFIG_HOME="$work/config"

# The screen's available area: $area_left $area_top $area_right $area_bottom (exclusive). The
# window manager answers before it has published the area: wait for it.
for _ in $(seq 1 400); do
  workarea=$(xprop -root _NET_WORKAREA 2>/dev/null || true)
  [[ $workarea == *=* ]] && break
  sleep 0.05
done
[[ $workarea == *=* ]] || { echo "the window manager published no available area"; exit 1; }
read -r area_left area_top area_width area_height < <(sed 's/.*= //' <<<"$workarea" |
  tr -d ',' | awk '{ print $1, $2, $3, $4 }')
area_right=$((area_left + area_width))
area_bottom=$((area_top + area_height))

# A window's client area on the screen: $left $top $width $height.
client_geometry() {  # id
  local info
  info=$(xwininfo -id "$1")
  left=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
}

# True when the window's client area, its status bar at its foot among it, lies inside the
# available area.
inside() {  # id
  client_geometry "$1"
  [ "$left" -ge "$area_left" ] && [ "$top" -ge "$area_top" ] &&
    [ $((left + width)) -le "$area_right" ] && [ $((top + height)) -le "$area_bottom" ]
}

# Silver (the hint's and the foot's ink) pixels in a band of the main window, counted from
# the window's bottom edge: rows FROM to TO design pixels above it, at the scale.
silver_in_band() {  # from to
  client_geometry "$window"
  local top_row bottom_row
  top_row=$(awk -v h="$height" -v a="$1" -v k="$scale" 'BEGIN { printf "%d", h - a * k + 1 }')
  bottom_row=$(awk -v h="$height" -v a="$2" -v k="$scale" 'BEGIN { printf "%d", h - a * k - 1 }')
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "$((width / 2))x$((bottom_row - top_row))+$left+$((top + top_row))" \
    +repage -fill black +opaque '#C0C0C0' -fill white -opaque '#C0C0C0' \
    -format '%[fx:int(mean*w*h)]' info:
}
band_shows() { [ "$(silver_in_band "$1" "$2")" -gt 20 ]; }

keep_screenshot() {  # name
  [ -n "${SWAYLAB_SCREENSHOTS:-}" ] && import -window root "$SWAYLAB_SCREENSHOTS/fit-$1.png" || true
}

# Opens a window by its key from the main window; checks that it lies inside the screen and
# that it takes a size smaller than the one it opened at.
check_window() {  # key title name
  local id opened_width opened_height
  xdotool windowactivate --sync "$window" key "$1"
  id=$(x_server_window "$2")
  x_server_eventually 60 inside "$id" ||
    fail "$3 at scale $scale: $width x $height at ($left, $top), not inside the screen's ${area_width} x ${area_height}"
  keep_screenshot "$size-$scale-$3"
  client_geometry "$id"
  opened_width=$width
  opened_height=$height
  xdotool windowsize "$id" $((opened_width * 3 / 4)) $((opened_height * 3 / 4))
  smaller() {
    client_geometry "$id"
    [ "$width" -lt "$opened_width" ] && [ "$height" -lt "$opened_height" ]
  }
  x_server_eventually 30 smaller ||
    fail "$3 at scale $scale cannot be made smaller than $opened_width x $opened_height"
}

for scale in "$@"; do
  x_server_launch QT_SCALE_FACTOR="$scale"
  x_server_eventually 60 inside "$window" ||
    fail "the main window at scale $scale is not inside the screen: $width x $height at ($left, $top)"
  # The foot: the hint line (66 to 50 design pixels above the window's bottom) shows at once.
  x_server_eventually 60 band_shows 66 50 || fail "no hint line at scale $scale"
  # A run (Enter in the focused field) ends with the run's line and its measures.
  xdotool windowactivate --sync "$window" key Return
  x_server_eventually 300 band_shows 32 16 || fail "no measures line after a run at scale $scale"
  band_shows 48 32 || fail "no run line after a run at scale $scale"
  keep_screenshot "$size-$scale-main"
  check_window ctrl+m '^Motion' motion
  check_window ctrl+b '^Bifurcation' bifurcation
  check_window ctrl+shift+a '^Basins' basins
  check_window F1 '^Help · Swaylab$' help
  x_server_kill_program
done
x_server_finish "fit $size"
