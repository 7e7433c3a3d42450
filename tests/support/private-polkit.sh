#!/bin/sh
# private-polkit.sh ACTIONS COMMAND [ARGUMENT...]
# Runs COMMAND beside a polkit daemon of its own that knows only the action
# files in the folder ACTIONS: in a mount namespace of its own, ACTIONS
# stands where polkitd reads its actions, and polkitd and COMMAND meet on a
# private bus as their system bus. Nothing
# of the machine's own polkit or buses is touched. Ends with COMMAND's exit
# code, or 77 when this machine cannot make the namespace (no root, or a
# container that forbids it).
set -eu

polkitd=/usr/lib/polkit-1/polkitd
system_actions=/usr/share/polkit-1/actions

if [ "${PRIVATE_POLKIT_INSIDE:-}" != 1 ]; then
    [ -x "$polkitd" ] || { echo "no $polkitd" >&2; exit 77; }
    # exec hands the script over for good, so the namespace is tried first:
    # a user without the right, or a chroot whose root is no mount point,
    # cannot make one.
    why=$(unshare --mount --propagation private true 2>&1) ||
        { echo "no mount namespace here: $why" >&2; exit 77; }
    PRIVATE_POLKIT_INSIDE=1 exec unshare --mount --propagation private "$0" "$@"
fi

actions=$1
shift
mount --bind "$actions" "$system_actions" || { echo "cannot bind $actions" >&2; exit 77; }

work=$(mktemp -d)
# polkitd gives up root for its own user, which must reach the bus.
chmod 755 "$work"
cat >"$work/bus.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONFIG

# dbus-daemon prints its address once the bus listens; polkitd is waited
# for until it owns its name.
mkfifo "$work/ready"
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/ready" &
bus_pid=$!
read -r DBUS_SYSTEM_BUS_ADDRESS <"$work/ready"
export DBUS_SYSTEM_BUS_ADDRESS
"$polkitd" --no-debug &
polkitd_pid=$!
status=0
gdbus wait --system --timeout 30 org.freedesktop.PolicyKit1 || status=$?
[ "$status" -eq 0 ] && { "$@" || status=$?; }
kill "$polkitd_pid" "$bus_pid" 2>/dev/null || true
wait "$polkitd_pid" 2>/dev/null || true
rm -rf "$work"
exit "$status"
