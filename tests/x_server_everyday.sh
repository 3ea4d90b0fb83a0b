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
  import -window "$window" "$work/keep.ppm"
  convert "$work/keep.ppm" ${2:+-crop "$2" +repage} "$SWAYLAB_SCREENSHOTS/$1.png"
}

scale=1
# A design pixel in window pixels.
px() { awk -v a="$1" -v k="$scale" 'BEGIN { printf "%d", a * k }'; }
# A design row in window rows: under the menu bar.
py() { echo $(($(px "$1") + design_top)); }
# A row of the foot (design y 724 to 789) in window rows: right under the design where the
# window holds all of it, else at the window's bottom.
foot_py() {
  local height
  height=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { split($2, s, "x"); print s[2] }')
  local top=$(($(py 724) < height - $(px 66) ? $(py 724) : height - $(px 66)))
  echo $((top + $(px $(($1 - 724)))))
}

start_program() {
  x_server_launch QT_SCALE_FACTOR="$scale"
  xdotool windowactivate --sync "$window"
}
stop_program() {
  wmctrl -i -c "$window"
  x_server_expect_program_end "the close button"
}

# Types a text into a parameter field (its design position x y).
set_field() {  # x y text
  xdotool mousemove --window "$window" "$(px "$1")" "$(py "$2")" click 1
  xdotool key ctrl+a type --delay 20 "$3"
}
steps_field() { set_field 812 226 "$1"; }
position_field() { set_field 812 130 "$1"; }
click_run() { xdotool mousemove --window "$window" "$(px 808)" "$(py 644)" click 1; }

# Whether the progress bar in the last snapshot is full: its last pixel in the colour of its
# first.
bar_full() {
  local pixels
  pixels=$(convert "$work/snap.ppm" -format "%[hex:p{$(px 766),$(py 652)}] %[hex:p{$(px 15),$(py 652)}]" info:)
  [ "${pixels% *}" = "${pixels#* }" ]
}
# Whether the foot's run line differs from $work/before.ppm, and says the same at a second look.
line_changed() {
  foot_line 0 "$work/now.ppm"
  same "$work/before.ppm" "$work/now.ppm" && return 1
  foot_line 0 "$work/again.ppm"
  same "$work/now.ppm" "$work/again.ppm"
}
# The second look's snapshot shows the bar too.
run_ended() { line_changed && bar_full; }
# Does what starts a run (a click, a key) and waits until that run has ended: the foot's run
# line has changed from what it said before and stays, and the progress bar is full. Every
# run here changes that line: another step count, "Continued", a preset's run.
run_and_wait() {  # command...
  foot_line 0 "$work/before.ppm"
  "$@"
  x_server_eventually 120 run_ended || fail "a run did not end"
}
# Starts a long run, and waits until the foot says it runs.
start_long_run() {
  foot_line 0 "$work/before.ppm"
  click_run
  x_server_eventually 60 line_changed || fail "the long run did not start"
}
# Presses Esc during a run, and waits until the foot no longer says it runs.
stop_run() {
  foot_line 0 "$work/before.ppm"
  xdotool key Escape
  x_server_eventually 60 line_changed || fail "Esc did not stop the run"
}

# The black pixels inside the plot frame: the points, and the axes' label text.
black_in_plot() {
  import -window "$window" "$work/plot.ppm"
  convert "$work/plot.ppm" -crop "$(px 754)x$(px 615)+$(px 14)+$(py 25)" +repage \
    -fill white +opaque black -negate -format '%[fx:int(mean*w*h)]' info:
}
# The pixels of a foot line (0: the run, 1: the measures, 2: the note) that are not ground.
foot_line() {  # line file
  import -window "$window" "$work/snap.ppm"
  convert "$work/snap.ppm" -crop "$(px 1008)x$(px 16)+$(px 8)+$(foot_py $((742 + 16 * $1)))" +repage "$2"
}
ink() { convert "$1" -fill black -opaque '#800000' -fill white +opaque black \
  -format '%[fx:int(mean*w*h)]' info:; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
# The start of the run line, where "Stopped at step" stands before the step.
run_line_start() {  # file
  foot_line 0 "$work/line.ppm"
  convert "$work/line.ppm" -crop "$(px 76)x$(px 16)+0+0" +repage "$1"
}
# The plot's menu is open: a second window of the program shows.
menu_open() { [ "$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)" -ge 2 ]; }
# Opens the plot's menu and presses keys in it.
plot_menu() {  # keys...
  xdotool mousemove --window "$window" "$(px 200)" "$(py 500)" click 3
  x_server_eventually 30 menu_open || fail "the plot's menu did not open"
  xdotool key --delay 150 "$@"
}
note_ink() { foot_line 2 "$work/note.ppm" && ink "$work/note.ppm"; }
note_hidden() { [ "$(note_ink)" -eq 0 ]; }
note_shown() { [ "$(note_ink)" -gt 100 ]; }

start_program

# Axes alone: a run too short for a section point.
steps_field 1000
run_and_wait click_run
axes=$(black_in_plot)

# Ctrl+R continues: the points of the first part stay and more come.
steps_field 3000000
run_and_wait click_run
first=$(black_in_plot)
foot_line 0 "$work/done.ppm"
[ "$first" -gt $((axes + 20)) ] || fail "the run drew no points ($first black pixels, $axes for the axes)"
run_and_wait xdotool key ctrl+r
continued=$(black_in_plot)
foot_line 0 "$work/continued.ppm"
[ "$continued" -gt $((first + 5)) ] ||
  fail "Ctrl+R did not continue the run ($first black pixels, then $continued)"
same "$work/done.ppm" "$work/continued.ppm" && fail "the foot says the same after Ctrl+R"
keep_screenshot foot-continued-100 "1024x100+0+$((690 + design_top))"

# Esc stops a long run; the foot says where, as it does after a second stop.
steps_field 2000000000
start_long_run
stop_run
run_line_start "$work/stopped-1.ppm"
foot_line 1 "$work/measures.ppm"
[ "$(ink "$work/stopped-1.ppm")" -gt 50 ] || fail "the foot says nothing after Esc"
[ "$(ink "$work/measures.ppm")" -gt 50 ] || fail "no measures after Esc"
keep_screenshot foot-stopped-100 "1024x100+0+$((690 + design_top))"
start_long_run
stop_run
run_line_start "$work/stopped-2.ppm"
same "$work/stopped-1.ppm" "$work/stopped-2.ppm" || fail "two stops do not begin their foot alike"
convert "$work/done.ppm" -crop "$(px 76)x$(px 16)+0+0" +repage "$work/done-start.ppm"
same "$work/stopped-1.ppm" "$work/done-start.ppm" && fail "a stop reads as a completed run"

# A preset from the plot's menu clears the chaotic points and runs: period 1, one square of 6
# by 6 pixels (pixel dimension 3).
run_and_wait plot_menu p Return
preset=$(black_in_plot)
if [ "$preset" -lt $((axes + 30)) ] || [ "$preset" -gt $((axes + 100)) ]; then
  fail "the preset Period 1 gave $preset black pixels (axes $axes, before it $continued)"
fi
keep_screenshot preset-period-1

# The note on a position that the cosine test splits; the exact phase hides it.
position_field 1
x_server_eventually 30 note_shown || fail "no note on position 1"
keep_screenshot foot-note-100 "1024x100+0+$((690 + design_top))"
plot_menu s
x_server_eventually 30 note_hidden || fail "the exact phase did not hide the note"
x_server_eventually 10 grep -q '^exactPhase=true$' "$settings" || fail "the exact phase was not kept in $settings"

# It is still on after the program starts again.
stop_program
start_program
position_field 1
# Still on: the item turns it off, and the note shows. (Had the start forgotten it, the item
# would turn it on, and the note would stay hidden.)
plot_menu s
x_server_eventually 30 note_shown || fail "the exact phase was forgotten by a new start"
x_server_eventually 10 grep -q '^exactPhase=false$' "$settings" || fail "turning it off was not kept"
stop_program

# The foot at scale 2: every line shows, twice as tall.
scale=2
start_program
position_field 1
steps_field 1000000
run_and_wait click_run
for line in 0 1 2; do
  foot_line "$line" "$work/line-$line.ppm"
  [ "$(ink "$work/line-$line.ppm")" -gt 200 ] || fail "foot line $line is empty at scale 2"
done
height=$(convert "$work/line-0.ppm" -fill black -opaque '#800000' -trim -format '%h' info:)
[ "$height" -ge 16 ] || fail "the foot's text is $height pixels high at scale 2"
keep_screenshot foot-200 "2048x200+0+1380"
stop_program

x_server_finish everyday
