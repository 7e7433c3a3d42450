#!/usr/bin/env bash
# run-short.sh FUZZER SECONDS SEEDS...: runs one fuzz target for SECONDS on a
# scratch copy of its seed folders, so the seeds stay as they are.
# A crashing input is kept in the working directory (crash-*, leak-*, timeout-*).
# Fails when the target finds a crash, a leak, a hang or a sanitizer report.
set -euo pipefail
fuzzer=$1 seconds=$2
shift 2
# Leaks inside the system libraries that Qt uses are not the program's.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/lsan.supp:print_suppressions=0}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
"$fuzzer" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    "$work/corpus" "$@"
