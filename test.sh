#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every stage of the tests: the CTest suite (the real-display tests on a
# private Xvfb with openbox), short runs of the fuzz targets and a session
# under valgrind's memcheck. Arguments go to ctest and choose in every stage:
# "./test.sh -R BoardImage" runs only the tests whose names match. Each stage
# runs even when one before it failed; the failures are listed at the end and
# the exit code is then 1.
#   SETTINGS_TEST_DISPLAY=:0 ./test.sh    the display tests on that display
#   SETTINGS_BUILD_JOBS=4 ./test.sh       the builds' parallel jobs
set -uo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/display.sh
source scripts/build-jobs.sh

failures=()

# run_stage NAME COMMAND...: runs COMMAND and notes NAME when it fails.
run_stage() {
    local name=$1
    shift
    echo "== $name"
    "$@" || failures+=("$name")
}

# The names of the tests that the arguments choose in the CTest tree TREE.
chosen_tests() {
    local tree=$1
    shift
    ctest --test-dir "$tree" -N "$@" 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p'
}

# The CTest suite: built, then run on the display the tests are given.
run_suite() {
    cmake --build --preset asan -j "$BUILD_JOBS" || return 1
    rm -f build-asan/Testing/Temporary/LastTestsFailed.log
    ctest --preset asan "$@"
}

# Short runs of the fuzz targets (clang, libFuzzer) that the arguments choose.
run_fuzz_targets() {
    CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz >/dev/null || return 1
    local targets
    targets=$(chosen_tests build-fuzz "$@")
    [ -n "$targets" ] || { echo "no fuzz target chosen"; return 0; }
    cmake --build build-fuzz -j "$BUILD_JOBS" && ctest --test-dir build-fuzz --output-on-failure "$@"
}

# The valgrind session of the suites that the arguments choose.
run_valgrind_session() {
    local chosen suites=() suite
    chosen=" $(chosen_tests build-asan "$@" | tr '\n' ' ') "
    while read -r suite; do
        [[ $chosen == *" $suite "* ]] && suites+=("$suite")
    done < <(scripts/valgrind-check.sh --suites)
    [ ${#suites[@]} -gt 0 ] || { echo "no suite of the valgrind session chosen"; return 0; }
    scripts/valgrind-check.sh "${suites[@]}"
}

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" || exit 1
ensure_locales "${TEST_LOCALES[@]}" || exit 1
source scripts/sanitizer-env.sh

# The display tests get a display of their own unless one is named: on the
# user's desktop, the tests' pointer and keys would go to whatever is there.
unset WAYLAND_DISPLAY
if [ -n "${SETTINGS_TEST_DISPLAY:-}" ]; then
    export DISPLAY="$SETTINGS_TEST_DISPLAY"
else
    unset DISPLAY DBUS_SESSION_BUS_ADDRESS
    start_display || exit 1
fi

if cmake --preset asan >/dev/null; then
    run_stage "tests" run_suite "$@"
    run_stage "fuzz targets" run_fuzz_targets "$@"
    run_stage "valgrind session" run_valgrind_session "$@"
else
    failures+=("configuring the build")
fi

if [ ${#failures[@]} -gt 0 ]; then
    echo "test.sh: failed: $(IFS=,; echo "${failures[*]}" | sed 's/,/, /g')" >&2
    failed_tests=build-asan/Testing/Temporary/LastTestsFailed.log
    if [[ " ${failures[*]} " == *" tests "* ]] && [ -s "$failed_tests" ]; then
        echo "test.sh: the failed tests:" >&2
        sed 's/^[0-9]*:/  /' "$failed_tests" >&2
    fi
    exit 1
fi
echo "test.sh: every stage passed"
