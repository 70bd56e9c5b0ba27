#!/usr/bin/env bash
# Drives the real program in an X session as a user who opened a batch file from
# the desktop: `vkt-lcd long.obf` with a simulator running connects, starts a run
# whose first step pauses for a minute, paints its window meanwhile, stops at
# Escape, answers the keyboard again and closes cleanly.
# Usage (inside xvfb-run): batch-stop.sh PROGRAM SIMULATOR WORKDIR
set -u
program=$1 simulator=$2 work=$3
. "$(dirname "$0")/session.sh"

# Pause a minute, then clear the screen: the clear shows whether the run went on.
batch=$work/long.obf
printf '%s' '<?xml version="1.0" encoding="UTF-8"?>
<Document Ver="1.1" Model="VKT-A" Res="15728960"><Commands><Pause Elapse="60000"/><ClearScreen/></Commands></Document>' >"$batch"

start_program "$batch"

# The run is under way (its pause holds the window's keys) well before the pause ends.
sleep 4
import -window "$window" "$work/running.png" || fail "no picture of the window"
colours=$(identify -format '%k' "$work/running.png")
[ "${colours:-0}" -gt 50 ] || fail "the window is not painted during the run ($colours colours)"
rm -f "$work/screen.png"

xdotool key Escape
sleep 0.5
# A stopped run gives the keyboard back: Shift+C clears the terminal's screen now.
xdotool key shift+c
for _ in $(seq 50); do [ -s "$work/screen.png" ] && break; sleep 0.1; done
[ -s "$work/screen.png" ] || fail "the run did not stop at Escape"
kill -0 $app 2>/dev/null || fail "the program ended with the run"
import -window "$window" "$work/stopped.png" 2>/dev/null

close_program
wait $app || fail "the program ended with status $?"
exit 0
