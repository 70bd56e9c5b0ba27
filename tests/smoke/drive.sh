#!/usr/bin/env bash
# Drives the real program in an X session as a new user does: a simulator is
# running, the user clicks into the port box, presses Enter, clears the
# terminal's screen with Shift+C and closes the window.
# Usage (inside xvfb-run): drive.sh PROGRAM SIMULATOR WORKDIR
set -u
program=$1 simulator=$2 work=$3
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

fail() { echo "smoke: $*" >&2; import -window root "$work/failure.png" 2>/dev/null; exit 1; }

openbox >/dev/null 2>&1 &
"$simulator" --headless --screen "$work/screen.png" >"$work/sim.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "$XDG_RUNTIME_DIR/vkt-lcd/sim0" ] && break; sleep 0.1; done
[ -e "$XDG_RUNTIME_DIR/vkt-lcd/sim0" ] || fail "the simulator did not publish its port"

"$program" >"$work/program.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^VKT-LCD' | head -1)
[ -n "$window" ] || fail "no main window"
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1180 760 windowactivate --sync "$window"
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

xdotool key alt+F4
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "the program did not end when its window closed"
grep -q 'sim0' "$XDG_CONFIG_HOME/ZKW/VKT-LCD.conf" || fail "the simulator's port was not remembered"
exit 0
