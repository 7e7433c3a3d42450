#!/usr/bin/env bash
# Builds the release program's Debian package, installs it with apt, runs the
# installed program's headless commands, purges the package and checks that
# none of its files stayed. It changes the system it runs on, so it is meant
# for a machine of its own, such as CI's fresh Debian root:
#   .ci/debian-root.sh trixie DIR .ci/package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/build-jobs.sh
ensure_packages "${BUILD_PACKAGES[@]}" poppler-utils

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
fail() {
    echo "package check: $1" >&2
    exit 1
}

cmake --preset release >/dev/null
cmake --build --preset release -j "$BUILD_JOBS" >/dev/null
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
cpack --config build/CPackConfig.cmake -G DEB -B "$output" >/dev/null
package=$(echo "$output"/*.deb)
[ -f "$package" ] || fail "cpack made no package"
name=$(dpkg-deb -f "$package" Package)
files=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { sub(/^\./, "", $NF); print $NF }')

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$package" >/dev/null
[ "$(pci-card-settings --version)" = "pci-card-settings $(dpkg-deb -f "$package" Version)" ] ||
    fail "the installed program does not answer --version"
(cd "$output" && env -u DISPLAY -u WAYLAND_DISPLAY pci-card-settings --sheet sheet.pdf) ||
    fail "the installed program wrote no sheet"
pdfinfo "$output/sheet.pdf" >/dev/null || fail "the installed program's sheet is no PDF"

DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq "$name" >/dev/null
! dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -q 'install ok installed' || fail "$name is still installed"
left=()
for file in $files; do
    [ ! -e "$file" ] || left+=("$file")
done
[ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
echo "package check: $name installs, runs and purges cleanly"
