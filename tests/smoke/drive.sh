#!/usr/bin/env bash
# Drives the real program in an X session as a new user does: a simulator is
# running, the user clicks into the port box, presses Enter, clears the
# terminal's screen with Shift+C and closes the window.
# Usage (inside xvfb-run): drive.sh PROGRAM SIMULATOR WORKDIR
set -u
program=$1 simulator=$2 work=$3
. "$(dirname "$0")/session.sh"
start_program
sleep 0.5

# The port box stands right of the connect button in the device toolbar, the second row.
xdotool mousemove --window "$window" 190 98 click 1
sleep 0.3
xdotool key Return
sleep 2
rm -f "$work/screen.png"
xdotool key shift+c
for _ in $(seq 50); do [ -s "$work/screen.png" ] && break; sleep 0.1; done
[ -s "$work/screen.png" ] || fail "the terminal's screen was not cleared: not connected"

close_program
grep -q 'sim0' "$XDG_CONFIG_HOME/ZKW/VKT-LCD.conf" || fail "the simulator's port was not remembered"
exit 0
