#!/usr/bin/env bash
# private-display.sh [WIDTHxHEIGHT [MONITOR...]]: starts a private Xvfb of that
# screen size (1280x1024 unless given) with the openbox window manager, waits
# until each answers, prints the display's name (such as ":3") on standard
# output and stays until it is terminated; then it stops exactly these two
# processes. Each MONITOR (WIDTHxHEIGHT+X+Y) becomes a RandR monitor before
# the window manager starts, as a desktop of several monitors side by side.
# PRIVATE_DISPLAY_DESKTOP chooses the desktop: openbox (the default), xfce
# (xfwm4 with xfce4-panel), metacity or mutter (each with a tint2 panel),
# openbox-tint2 (openbox with a tint2 panel) or icewm (with its own task
# bar); all but openbox alone get a D-Bus session bus and a configuration
# folder of their own.
# Used by scripts/display.sh and by the tests' private displays.
set -euo pipefail

size=${1:-1280x1024}
monitors=("${@:2}")

started=()
stop() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap stop EXIT
trap 'exit 0' TERM INT HUP

fail() {
    echo "$1" >&2
    exit 1
}

wait_for() { # wait_for SECONDS COMMAND...: polls COMMAND until it succeeds
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

# With -displayfd the server picks a free display number itself and writes it
# once it accepts clients.
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/number"
# -noreset: a server that resets when its last client leaves refuses
# connections meanwhile and drops the monitors set while no client stays.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo_dir/number" >/dev/null 2>&1 &
started+=($!)
number=
read -r -t 20 number <"$fifo_dir/number" || true
rm -rf "$fifo_dir"
[ -n "$number" ] || fail "Xvfb did not start"
export DISPLAY=":$number"
wait_for 20 xdpyinfo || fail "Xvfb on $DISPLAY does not answer"

# The first monitor takes over the server's one output, so that the output's
# own monitor over the whole screen goes; the others have none. Sizes in
# millimetres at 96 dpi.
for i in "${!monitors[@]}"; do
    [[ ${monitors[$i]} =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no monitor: ${monitors[$i]}"
    width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    geometry="$width/$(((width * 254 + 480) / 960))x$height/$(((height * 254 + 480) / 960))+$x+$y"
    output=none
    ((i == 0)) && output=screen
    xrandr --setmonitor "Monitor$((i + 1))" "$geometry" "$output" >/dev/null 2>&1 ||
        fail "xrandr cannot set monitor $geometry on $DISPLAY"
done

desktop=${PRIVATE_DISPLAY_DESKTOP:-openbox}
if [ "$desktop" != openbox ]; then
    # The desktop's own settings and session bus, never the user's.
    desktop_home=$(mktemp -d)
    trap 'stop; rm -rf "$desktop_home"' EXIT
    export XDG_CONFIG_HOME="$desktop_home/config" XDG_CACHE_HOME="$desktop_home/cache"
    export XDG_DATA_HOME="$desktop_home/data"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    bus_fifo="$desktop_home/bus"
    mkfifo "$bus_fifo"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$bus_fifo" >/dev/null 2>&1 &
    started+=($!)
    read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$bus_fifo" || fail "no session bus for $desktop"
    export DBUS_SESSION_BUS_ADDRESS
fi

case "$desktop" in
openbox)
    openbox >/dev/null 2>&1 &
    started+=($!)
    ;;
xfce)
    # Xfce's settings daemon, started here rather than by the bus on first
    # use, so that it is stopped, and done writing the settings, before
    # their folder goes.
    xfconfd=$(sed -n 's/^Exec=//p' /usr/share/dbus-1/services/org.xfce.Xfconf.service)
    $xfconfd >/dev/null 2>&1 &
    started+=($!)
    wait_for 20 sh -c 'gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.xfce.Xfconf | grep -q true' ||
        fail "xfconfd on $DISPLAY did not start"
    xfwm4 --compositor=off >/dev/null 2>&1 &
    started+=($!)
    ;;
metacity)
    metacity --no-composite >/dev/null 2>&1 &
    started+=($!)
    ;;
mutter)
    mutter --x11 --sm-disable >/dev/null 2>&1 &
    started+=($!)
    ;;
openbox-tint2)
    openbox >/dev/null 2>&1 &
    started+=($!)
    ;;
icewm)
    icewm >/dev/null 2>&1 &
    started+=($!)
    ;;
*) fail "unknown desktop: $desktop" ;;
esac
wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "$desktop on $DISPLAY did not start"

# The panel reserves its strip of the screen: the work area is ready once
# the window manager has taken it off.
full_area=$(xdpyinfo | awk '/dimensions:/ { split($2, size, "x"); print "0, 0, " size[1] ", " size[2] }')
panel_started() { xprop -root _NET_WORKAREA | grep -q = && ! xprop -root _NET_WORKAREA | grep -q "= $full_area"; }
case "$desktop" in
xfce)
    XFCE_PANEL_MIGRATE_DEFAULT=1 xfce4-panel --disable-wm-check >/dev/null 2>&1 &
    started+=($!)
    wait_for 20 panel_started || fail "xfce4-panel on $DISPLAY did not start"
    ;;
metacity | mutter | openbox-tint2)
    tint2 >/dev/null 2>&1 &
    started+=($!)
    wait_for 20 panel_started || fail "tint2 on $DISPLAY did not start"
    ;;
icewm)
    wait_for 20 panel_started || fail "the task bar of icewm on $DISPLAY did not start"
    ;;
esac

echo "$DISPLAY"
# Stays while the server runs; a signal ends the wait and, through the traps,
# stops both processes.
wait "${started[0]}"
