#!/usr/bin/env bash
# The program's windows under valgrind's memcheck: the offscreen suites that
# build the main window, hover and pin the highlights, open every popup, walk
# through the options, show the help and support windows and destroy them all
# again. Fails on any memory error and on any block definitely lost.
#   scripts/valgrind-check.sh [SUITE...]   those of the session's suites, or all
#   scripts/valgrind-check.sh --suites     lists the session's suites
# Run by test.sh, which installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
session=(MainFormTest BoardMenuTest HighlightGroupTest PopupFormTest HelpWindowsTest SetupSupporterTest)
if [ "${1:-}" = --suites ]; then
    printf '%s\n' "${session[@]}"
    exit 0
fi
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=("${session[@]}")
for suite in "${suites[@]}"; do
    [[ " ${session[*]} " == *" $suite "* ]] || { echo "$suite is no suite of the valgrind session" >&2; exit 2; }
done
source scripts/build-jobs.sh

cmake --preset valgrind >/dev/null
cmake --build --preset valgrind -j "$BUILD_JOBS" --target "${suites[@]}"
pattern="^($(IFS='|'; echo "${suites[*]}"))\$"
ctest --test-dir build-valgrind -R "$pattern" -T memcheck --output-on-failure \
    --overwrite "MemoryCheckCommand=$(command -v valgrind)" \
    --overwrite "MemoryCheckCommandOptions=--leak-check=full --errors-for-leak-kinds=definite \
--error-exitcode=97 --child-silent-after-fork=yes --num-callers=30"
