#!/bin/sh
# private-udev-rules.sh RULES COMMAND [ARGUMENT...]
# Runs COMMAND (such as udevadm test) in a mount namespace of its own in
# which udev's rule folders hold nothing but the files of the folder RULES:
# it stands at /etc/udev/rules.d, and every other rule folder is empty.
# /run and /dev are empty file systems of the namespace's own, so that what
# udevadm test records of a device (its database entry, its /dev/char link)
# goes with the namespace; a program run in a umockdev testbed finds its
# device files in the testbed. Nothing of the machine's own rules, devices or
# udev database is touched. Ends with COMMAND's exit code, or 77 when this
# machine cannot make the namespace (no root, or a container that forbids it).
set -eu

if [ "${PRIVATE_UDEV_RULES_INSIDE:-}" != 1 ]; then
    unshare --mount --propagation private true 2>/dev/null ||
        { echo "unshare --mount is not allowed here" >&2; exit 77; }
    PRIVATE_UDEV_RULES_INSIDE=1 exec unshare --mount --propagation private "$0" "$@"
fi

rules=$1
shift
hide() {
    mount -t tmpfs -o size=64k,mode=755 private-udev-rules "$1" || { echo "cannot hide $1" >&2; exit 77; }
}
for folder in /usr/local/lib/udev/rules.d /usr/lib/udev/rules.d /lib/udev/rules.d; do
    if [ -d "$folder" ]; then hide "$folder"; fi
done
mount --bind "$rules" /etc/udev/rules.d || { echo "cannot bind $rules" >&2; exit 77; }
hide /run
hide /dev
status=0
"$@" || status=$?
exit "$status"
