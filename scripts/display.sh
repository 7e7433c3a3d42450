# Starts a private Xvfb with openbox for the real-display tests, waits until
# each answers, and stops exactly these two processes on exit.
# Sourced by test.sh.

STARTED_PIDS=()

stop_display() {
    local pid
    for pid in "${STARTED_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

wait_for() { # wait_for SECONDS COMMAND...: polls COMMAND until it succeeds
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

start_display() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # -noreset: a server that resets when its last client leaves (xdpyinfo
    # below) refuses connections meanwhile, so the window manager could not
    # connect.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
    STARTED_PIDS+=($!)
    trap stop_display EXIT
    local number
    read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
    wait_for 20 xdpyinfo || { echo "Xvfb does not answer" >&2; return 1; }
    openbox >/dev/null 2>&1 &
    STARTED_PIDS+=($!)
    wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        { echo "openbox did not start" >&2; return 1; }
}
