#!/usr/bin/env bash
# The program's windows under valgrind's memcheck: the offscreen suites that
# build the main window, hover and pin the highlights, open every popup, walk
# through the options, show the help and support windows and destroy them all
# again. Fails on any memory error and on any block definitely lost.
# Run by test.sh, which installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
suites=(MainFormTest BoardMenuTest HighlightGroupTest PopupFormTest HelpWindowsTest SetupSupporterTest)

cmake --preset valgrind >/dev/null
cmake --build --preset valgrind --target "${suites[@]}"
pattern="^($(IFS='|'; echo "${suites[*]}"))\$"
ctest --test-dir build-valgrind -R "$pattern" -T memcheck --output-on-failure \
    --overwrite "MemoryCheckCommand=$(command -v valgrind)" \
    --overwrite "MemoryCheckCommandOptions=--leak-check=full --errors-for-leak-kinds=definite \
--error-exitcode=97 --child-silent-after-fork=yes --num-callers=30"
