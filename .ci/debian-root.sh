#!/usr/bin/env bash
# debian-root.sh SUITE DIR COMMAND...
# Makes a fresh Debian root of SUITE (such as trixie) in the empty or missing
# folder DIR with mmdebstrap, clones the project's committed HEAD into it and
# runs COMMAND in that clone as a machine of that release would: as root, or
# with DEBIAN_ROOT_USER=NAME as an ordinary user NAME with sudo. The mounts
# the run needs (the root onto itself, /proc, /sys, /dev) live in a mount
# namespace of their own and end with it; DIR stays for a look afterwards and
# is the caller's to remove. CI and SETTINGS_BUILD_JOBS pass through to COMMAND.
# Ends with COMMAND's exit code. Needs root.
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: $0 SUITE DIR COMMAND..." >&2; exit 2; }
suite=$1 root=$2
shift 2
project=$(cd "$(dirname "$0")/.." && pwd)
user=${DEBIAN_ROOT_USER:-}

[ "$(id -u)" -eq 0 ] || { echo "$0 needs root" >&2; exit 2; }
if ! command -v mmdebstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

# localhost and the machine's own name resolve as on an installed system
# (the print tests' server listens on localhost, sudo looks up the name).
hosts="127.0.0.1\tlocalhost\n127.0.1.1\t$(hostname)\n::1\tlocalhost ip6-localhost\n"
mmdebstrap --quiet --variant=apt --include=ca-certificates,sudo,passwd \
    --customize-hook="printf '$hosts' >\"\$1/etc/hosts\"" \
    "$suite" "$root"

home=/root
if [ -n "$user" ]; then
    home=/home/$user
    chroot "$root" useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
fi

# The committed state only, as CI sees it: a clone, not the working tree.
git clone --quiet --no-checkout "$project" "$root$home/project"
git -C "$root$home/project" checkout --quiet --detach "$(git -C "$project" rev-parse HEAD)"
[ -z "$user" ] || chroot "$root" chown -R "$user:$user" "$home/project"

command=$(printf '%q ' "$@")
inner="cd $home/project && exec $command"
if [ -n "$user" ]; then
    run=(runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin
        LANG=C.UTF-8 CI="${CI:-}" SETTINGS_BUILD_JOBS="${SETTINGS_BUILD_JOBS:-}" bash -c "$inner")
else
    run=(env -i HOME=/root USER=root LOGNAME=root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        LANG=C.UTF-8 CI="${CI:-}" SETTINGS_BUILD_JOBS="${SETTINGS_BUILD_JOBS:-}" bash -c "$inner")
fi

# The root onto itself first: a root that is no mount point makes the tests'
# own mount namespaces (unshare --propagation) fail.
exec unshare --mount --propagation private -- bash -euc '
    root=$1
    shift
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
    exec chroot "$root" "$@"
' debian-root "$root" "${run[@]}"
