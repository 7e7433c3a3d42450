# The sanitizers' settings for the sanitizer build's programs, the same that
# tests/CMakeLists.txt gives each test, for what runs them outside CTest (the
# fuzz targets, scripts/random-use.sh), and a runtime folder of their own in
# the build tree, never the desktop session's. Sourced by test.sh and
# scripts/random-use.sh from the project's root.

mkdir -p build-asan/runtime
chmod 700 build-asan/runtime
export XDG_RUNTIME_DIR="$PWD/build-asan/runtime"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
