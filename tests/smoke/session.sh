# Sourced by the drive scripts: a private settings and runtime folder, a window
# manager, a simulated terminal that publishes its port, and the program's
# window. Expects program, simulator and work to be set.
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

# Starts the program with these arguments and puts its window at the top left, active.
start_program() {
    "$program" "$@" >"$work/program.log" 2>&1 &
    app=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^VKT-LCD' | head -1)
    [ -n "$window" ] || fail "no main window"
    xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1180 760 windowactivate --sync "$window"
}

# Closes the window with Alt+F4; fails unless the program then ends.
close_program() {
    xdotool key alt+F4
    for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
    kill -0 $app 2>/dev/null && fail "the program did not end when its window closed"
}
