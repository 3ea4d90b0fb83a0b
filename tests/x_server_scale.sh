#!/usr/bin/env bash
# Starts the program in a real X server (Xvfb, 2560 x 1600) at scales 1 and 2 and compares the
# height of the "Run" caption's glyphs on screen: at scale 2 they must be about twice as tall,
# drawn in a face that scales. At scale 2 the hint line, the design's lowest, must show.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 2560x1600x24 import convert

# Takes a screenshot of the program at a scale; sets $caption_height to the height of the dark
# pixels inside the "Run" button (776, 632, 65 x 25 in design pixels, less its border). Not in a
# command substitution, so that a failed check in it counts.
run_caption_height() {
  local scale=$1
  x_server_launch QT_SCALE_FACTOR="$scale"
  sleep 1
  import -window root "$work/screen-$scale.png"
  window_height=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { split($2, s, "x"); print s[2] }')
  x_server_kill_program
  local left=$((780 * scale)) top=$((636 * scale + design_top)) width=$((57 * scale)) height=$((17 * scale))
  caption_height=$(convert "$work/screen-$scale.png" -crop "${width}x${height}+${left}+${top}" \
    +repage -colorspace gray -threshold 50% -negate -trim -format '%h' info:)
}

run_caption_height 1
one=$caption_height
run_caption_height 2
two=$caption_height
echo "Run caption: $one pixels at scale 1, $two at scale 2"
# About twice as tall: between 1.7 and 2.5 times.
if [ $((two * 10)) -lt $((one * 17)) ] || [ $((two * 10)) -gt $((one * 25)) ]; then
  fail "the caption does not scale: $one and $two pixels"
fi
# The hint line (design y 724 to 739, silver) shows at scale 2: right under the design, or at
# the foot of a window that cannot hold all of it (the foot is 66 design pixels high).
hint_top=$((1448 + design_top < window_height - 132 ? 1448 + design_top : window_height - 132))
silver=$(convert "$work/screen-2.png" -crop 1200x32+16+"$hint_top" +repage -fill black +opaque '#C0C0C0' \
  -fill white -opaque '#C0C0C0' -format '%[fx:int(mean*w*h)]' info:)
if [ "$silver" -lt 200 ]; then
  fail "the hint line does not show at scale 2 ($silver silver pixels)"
fi
x_server_finish scale
