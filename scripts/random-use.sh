#!/usr/bin/env bash
# Random use of the sanitizer build: EVENTS (20000 unless given) random
# pointer moves, clicks, key presses, menu shortcuts and typing, first against
# the program on a private Xvfb with a window manager, then in process
# against its main window, where the promises of the option controls and
# menus are checked after every step. Fails when the program crashes, hangs,
# reports a sanitizer finding or breaks a promise. SETTINGS_RANDOM_SEED
# repeats a run. PRIVATE_DISPLAY_DESKTOP chooses the window manager, as for
# scripts/private-display.sh: openbox (the default), xfce or metacity.
#   [PRIVATE_DISPLAY_DESKTOP=xfce] scripts/random-use.sh [EVENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/display.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

source scripts/sanitizer-env.sh

cmake --preset asan >/dev/null
cmake --build --preset asan --target Settings RandomUseTest RandomInvariantsTest
# Never on the user's own desktop: the events go to whatever window is there.
unset DISPLAY
export PRIVATE_DISPLAY_DESKTOP="${PRIVATE_DISPLAY_DESKTOP:-openbox}"
start_display
echo "Random use on $DISPLAY under $PRIVATE_DISPLAY_DESKTOP"
SETTINGS_RANDOM_EVENTS="${1:-20000}" QT_QPA_PLATFORM=xcb build-asan/tests/RandomUseTest
SETTINGS_RANDOM_EVENTS="${1:-20000}" QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/offscreen.json" \
    build-asan/tests/RandomInvariantsTest
