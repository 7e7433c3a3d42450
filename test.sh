#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through CTest, the real-display tests on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/display.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_locales "${TEST_LOCALES[@]}"

source scripts/sanitizer-env.sh

cmake --preset asan >/dev/null
cmake --build --preset asan
[ -n "${DISPLAY:-}" ] || start_display
ctest --preset asan "$@"

# The fuzz targets, built with clang and libFuzzer: a short run of each.
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz >/dev/null
cmake --build build-fuzz -j2
ctest --test-dir build-fuzz --output-on-failure "$@"

# A session of the program's windows under valgrind's memcheck.
scripts/valgrind-check.sh
