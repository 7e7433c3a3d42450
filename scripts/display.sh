# start_display starts a private Xvfb with openbox, or the desktop that
# PRIVATE_DISPLAY_DESKTOP names (scripts/private-display.sh), for the
# real-display tests and exports its DISPLAY; stop_display, also run
# on exit, stops both. Sourced by test.sh, bench/run.sh and
# scripts/random-use.sh.

DISPLAY_LAUNCHER_PID=

stop_display() {
    [ -n "$DISPLAY_LAUNCHER_PID" ] || return 0
    kill "$DISPLAY_LAUNCHER_PID" 2>/dev/null || true
    wait "$DISPLAY_LAUNCHER_PID" 2>/dev/null || true
    DISPLAY_LAUNCHER_PID=
}

start_display() {
    local fifo name=
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$(dirname "${BASH_SOURCE[0]}")/private-display.sh" >"$fifo" &
    DISPLAY_LAUNCHER_PID=$!
    trap stop_display EXIT
    read -r -t 60 name <"$fifo" || true
    rm -f "$fifo"
    [ -n "$name" ] || { echo "the private display did not start" >&2; return 1; }
    export DISPLAY="$name"
}
