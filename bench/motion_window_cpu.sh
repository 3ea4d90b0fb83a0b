#!/usr/bin/env bash
# The motion window's cost on a real X server with a window manager (Xvfb and openbox): the
# program opens it (Ctrl+M) at 1x on the default fields, lets it fill its trail and strips (four
# drive periods, about 40 s of motion), then reads the process's CPU ticks (user + system, from
# /proc/PID/stat) over 5 s and prints them as the share of one core. With CHAOS=1 the second
# pendulum (key D) runs beside the first.
#   bench/motion_window_cpu.sh build/app/swaylab [warm-up seconds] [measured seconds]
set -euo pipefail

program=$1
warm_up=${2:-40}
measured=${3:-5}
source "$(dirname "${BASH_SOURCE[0]}")/../tests/x_server.sh"
x_server_start 1920x1200x24
x_server_window_manager

# The CPU ticks (user + system) of a process so far: fields 14 and 15 of /proc/PID/stat, counted
# after the command name, which may hold spaces.
cpu_ticks() {  # pid
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

x_server_launch
xdotool windowactivate --sync "$window"
xdotool key ctrl+m
motion=$(x_server_window '^Motion')
if [ "${CHAOS:-0}" = 1 ]; then
  xdotool windowactivate --sync "$motion"
  xdotool key d
fi
sleep "$warm_up"
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks "$program_pid")
start=$(date +%s.%N)
sleep "$measured"
after=$(cpu_ticks "$program_pid")
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$ticks_per_second" -v a="$start" -v b="$end" \
  -v chaos="${CHAOS:-0}" 'BEGIN {
    printf "motion window at 1x%s on Xvfb + openbox: %d ticks of CPU in %.2f s = %.1f %% of one core\n",
      (chaos == 1 ? " with the second pendulum" : ""), t, b - a, 100 * t / hz / (b - a) }'
x_server_kill_program
