#!/bin/sh
# private-udev-rules.sh RULES COMMAND [ARGUMENT...]
# Runs COMMAND (such as udevadm test) in a mount namespace of its own in
# which udev's rule folders hold nothing but the files of the folder RULES:
# it stands at /etc/udev/rules.d, and every other rule folder is empty.
# Nothing of the machine's own rules is touched. Ends with COMMAND's exit
# code, or 77 when this machine cannot make the namespace (no root, or a
# container that forbids it).
set -eu

if [ "${PRIVATE_UDEV_RULES_INSIDE:-}" != 1 ]; then
    unshare --mount --propagation private true 2>/dev/null ||
        { echo "unshare --mount is not allowed here" >&2; exit 77; }
    PRIVATE_UDEV_RULES_INSIDE=1 exec unshare --mount --propagation private "$0" "$@"
fi

rules=$1
shift
empty=$(mktemp -d)
for folder in /run/udev/rules.d /usr/local/lib/udev/rules.d /usr/lib/udev/rules.d /lib/udev/rules.d; do
    [ -d "$folder" ] || continue
    mount --bind "$empty" "$folder" || { echo "cannot hide $folder" >&2; exit 77; }
done
mount --bind "$rules" /etc/udev/rules.d || { echo "cannot bind $rules" >&2; exit 77; }
# The mounts keep the empty folder for as long as they last.
rmdir "$empty"
status=0
"$@" || status=$?
exit "$status"
