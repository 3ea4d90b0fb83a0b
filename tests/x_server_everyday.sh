#!/usr/bin/env bash
# The main window's everyday keys and menu items in a real X server with a window manager
# (Xvfb and openbox), as a user reaches them: Ctrl+R continues a run without clearing; Esc
# stops one and the foot says so; a preset from the plot's menu clears the plot and runs; the
# menu's "Section at the exact phase" hides the foot's note on the position and is still on
# after the program starts again. Then the foot at scale 2. With SWAYLAB_SCREENSHOTS set to a
# folder, the screenshots are kept there.
set -euo pipefail

program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server_start 2560x1600x24 import convert compare
x_server_window_manager
# The program's settings go to the test's own folder.
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/swaylab/swaylab.conf"

keep_screenshot() {  # name [geometry]
  [ -n "${SWAYLAB_SCREENSHOTS:-}" ] || return 0
  import -window "$window" "$work/keep.png"
  convert "$work/keep.png" ${2:+-crop "$2" +repage} "$SWAYLAB_SCREENSHOTS/$1.png"
}

scale=1
# A design pixel in window pixels.
px() { awk -v a="$1" -v k="$scale" 'BEGIN { printf "%d", a * k }'; }

start_program() {
  x_server_launch QT_SCALE_FACTOR="$scale"
  sleep 1
  xdotool windowactivate --sync "$window"
}
stop_program() {
  wmctrl -i -c "$window"
  x_server_expect_program_end "the close button"
}

# Types a text into a parameter field (its design position x y).
set_field() {  # x y text
  xdotool mousemove --window "$window" "$(px "$1")" "$(px "$2")" click 1
  xdotool key ctrl+a type --delay 20 "$3"
}
steps_field() { set_field 812 226 "$1"; }
position_field() { set_field 812 130 "$1"; }
click_run() { xdotool mousemove --window "$window" "$(px 808)" "$(px 644)" click 1; }

# Waits until the progress bar is full, its last pixel in the colour of its first: the run that
# a click or key started half a second ago has ended.
wait_for_run() {
  local _ last first
  sleep 0.5
  for _ in $(seq 1 600); do
    import -window "$window" "$work/bar.png"
    last=$(convert "$work/bar.png" -format "%[hex:p{$(px 766),$(px 652)}]" info:)
    first=$(convert "$work/bar.png" -format "%[hex:p{$(px 15),$(px 652)}]" info:)
    [ "$last" = "$first" ] && return 0
    sleep 0.2
  done
  fail "a run did not end"
}

# The black pixels inside the plot frame: the points, and the axes' label text.
black_in_plot() {
  import -window "$window" "$work/plot.png"
  convert "$work/plot.png" -crop "$(px 754)x$(px 615)+$(px 14)+$(px 25)" +repage \
    -fill white +opaque black -negate -format '%[fx:int(mean*w*h)]' info:
}
# The pixels of a foot line (0: the run, 1: the measures, 2: the note) that are not ground.
foot_line() {  # line file
  import -window "$window" "$work/foot.png"
  convert "$work/foot.png" -crop "$(px 1008)x$(px 16)+$(px 8)+$(px $((742 + 16 * $1)))" +repage "$2"
}
ink() { convert "$1" -fill black -opaque '#800000' -fill white +opaque black \
  -format '%[fx:int(mean*w*h)]' info:; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
# The start of the run line, where "Stopped at step" stands before the step.
run_line_start() {  # file
  foot_line 0 "$work/line.png"
  convert "$work/line.png" -crop "$(px 76)x$(px 16)+0+0" +repage "$1"
}
# Opens the plot's menu and presses keys in it.
plot_menu() {  # keys...
  xdotool mousemove --window "$window" "$(px 200)" "$(px 500)" click 3
  sleep 0.5
  xdotool key --delay 150 "$@"
}

start_program

# Axes alone: a run too short for a section point.
steps_field 1000
click_run
wait_for_run
axes=$(black_in_plot)

# Ctrl+R continues: the points of the first part stay and more come.
steps_field 3000000
click_run
wait_for_run
first=$(black_in_plot)
foot_line 0 "$work/done.png"
[ "$first" -gt $((axes + 20)) ] || fail "the run drew no points ($first black pixels, $axes for the axes)"
xdotool key ctrl+r
wait_for_run
continued=$(black_in_plot)
foot_line 0 "$work/continued.png"
[ "$continued" -gt $((first + 5)) ] ||
  fail "Ctrl+R did not continue the run ($first black pixels, then $continued)"
same "$work/done.png" "$work/continued.png" && fail "the foot says the same after Ctrl+R"
keep_screenshot foot-continued-100 "1024x100+0+690"

# Esc stops a long run; the foot says where, as it does after a second stop.
steps_field 2000000000
click_run
sleep 1.5
xdotool key Escape
sleep 0.5
run_line_start "$work/stopped-1.png"
foot_line 1 "$work/measures.png"
[ "$(ink "$work/stopped-1.png")" -gt 50 ] || fail "the foot says nothing after Esc"
[ "$(ink "$work/measures.png")" -gt 50 ] || fail "no measures after Esc"
keep_screenshot foot-stopped-100 "1024x100+0+690"
click_run
sleep 1
xdotool key Escape
sleep 0.5
run_line_start "$work/stopped-2.png"
same "$work/stopped-1.png" "$work/stopped-2.png" || fail "two stops do not begin their foot alike"
convert "$work/done.png" -crop "$(px 76)x$(px 16)+0+0" +repage "$work/done-start.png"
same "$work/stopped-1.png" "$work/done-start.png" && fail "a stop reads as a completed run"

# A preset from the plot's menu clears the chaotic points and runs: period 1, one square of 6
# by 6 pixels (pixel dimension 3).
plot_menu p Return
wait_for_run
preset=$(black_in_plot)
if [ "$preset" -lt $((axes + 30)) ] || [ "$preset" -gt $((axes + 100)) ]; then
  fail "the preset Period 1 gave $preset black pixels (axes $axes, before it $continued)"
fi
keep_screenshot preset-period-1

# The note on a position that the cosine test splits; the exact phase hides it.
position_field 1
foot_line 2 "$work/note.png"
[ "$(ink "$work/note.png")" -gt 100 ] || fail "no note on position 1"
keep_screenshot foot-note-100 "1024x100+0+690"
plot_menu s
sleep 0.3
foot_line 2 "$work/note.png"
[ "$(ink "$work/note.png")" -eq 0 ] || fail "the exact phase did not hide the note"
grep -q '^exactPhase=true$' "$settings" || fail "the exact phase was not kept in $settings"

# It is still on after the program starts again.
stop_program
start_program
position_field 1
sleep 0.3
foot_line 2 "$work/note.png"
[ "$(ink "$work/note.png")" -eq 0 ] || fail "the exact phase was forgotten by a new start"
plot_menu s
sleep 0.3
foot_line 2 "$work/note.png"
[ "$(ink "$work/note.png")" -gt 100 ] || fail "the item did not turn the exact phase off"
grep -q '^exactPhase=false$' "$settings" || fail "turning it off was not kept"
stop_program

# The foot at scale 2: every line shows, twice as tall.
scale=2
start_program
position_field 1
steps_field 1000000
click_run
wait_for_run
for line in 0 1 2; do
  foot_line "$line" "$work/line-$line.png"
  [ "$(ink "$work/line-$line.png")" -gt 200 ] || fail "foot line $line is empty at scale 2"
done
height=$(convert "$work/line-0.png" -fill black -opaque '#800000' -trim -format '%h' info:)
[ "$height" -ge 16 ] || fail "the foot's text is $height pixels high at scale 2"
keep_screenshot foot-200 "2048x200+0+1380"
stop_program

x_server_finish everyday
