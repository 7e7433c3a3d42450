#!/usr/bin/env bash
# Measures the program beside its floors and prints their ratios with their
# targets. Release build in build-bench.
#   start-up    process start to the first complete frame (board and rings
#               painted) and to the help window on the screen (less its fixed
#               100 ms delay), beside a plain Qt program that shows the same
#               things; the programs start in turns under a private Xvfb with
#               openbox, medians of RUNS runs each (15 unless given)
#   memory      peak resident memory at those moments, beside the plain program
#   hover       one change of a ring's look, from the mouse event to the painted
#               frame, beside a plain Qt widget that gives the same feedback from
#               the board's place in a main window, mouse event included
#               (medians of 10 repetitions, wall time)
#   photograph  decode and stretch to 600 x 542, beside libjpeg-turbo's plain
#               decode of the same stream (medians of 10 repetitions, CPU time)
#   instructions
#               the instructions of a whole start, to the help window and the
#               end, beside the plain program (callgrind's count, one run each:
#               the count hardly varies)
#   sheet       --sheet FILE.pdf, wall time, peak memory and instructions,
#               beside a plain QPdfWriter page with the same photograph and
#               text (bench/SheetFloor.cpp), in turns, medians of RUNS runs
#   ports       --ports, wall time, peak memory and instructions, beside a
#               plain libudev program that lists the same ports
#               (bench/PortsFloor.cpp), in turns, medians of RUNS runs
# The start-up runs see the program's icons installed in the hicolor icon
# theme of a data folder of their own, as a desktop with the package installed
# has them; each side prints the icon its main window carries.
# Beside the ratios it prints the shared libraries of the program, of the
# start-up probe and of the plain program: as ldd lists them, and as mapped
# in the process when the help window is on the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/display.sh
# libqt6gui6 ships Qt's JPEG reader, which the plain programs decode the photograph with;
# time (/usr/bin/time) reads the headless runs' peak memory.
ensure_packages "${BUILD_PACKAGES[@]}" libqt6gui6 libbenchmark-dev xvfb xauth x11-utils openbox valgrind time
export LC_ALL=C
RUNS=${RUNS:-15}

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSETTINGS_BUILD_BENCH=ON -DSETTINGS_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j2 --target Settings StartupProbe PlainQtFloor BareWindow ProgramBench SheetFloor \
    PortsFloor >/dev/null
# The app id, which names the installed icons, as the build's configuration header has it.
app_id=$(sed -n 's/^inline constexpr char AppId\[\] = "\(.*\)";$/\1/p' build-bench/include/config/SettingsConfig.h)
[ -n "$app_id" ] || { echo "no app id in build-bench/include/config/SettingsConfig.h" >&2; exit 1; }

runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
export XDG_RUNTIME_DIR="$runtime_dir"
start_display

# The icons as the package installs them, in a data folder of the runs' own.
icon_data=$(mktemp -d)
for icon in packaging/icons/hicolor/*/apps/settings-card.png; do
    size_folder=$(basename "$(dirname "$(dirname "$icon")")")
    mkdir -p "$icon_data/icons/hicolor/$size_folder/apps"
    cp "$icon" "$icon_data/icons/hicolor/$size_folder/apps/$app_id.png"
done
export XDG_DATA_DIRS="$icon_data:/usr/local/share:/usr/share"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# start_once PROGRAM OUT: one start; appends "frame_ms help_ms frame_kB help_kB
# libraries icon" to OUT (help fields "-" for the bare window, which has no help
# window; icon as "theme-name:sizes").
start_once() {
    local start output
    start=${EPOCHREALTIME/./}
    output=$(timeout 60 "$1")
    awk -v start="$start" '
        $1 == "frame" { frame = ($2 - start) / 1000 }
        $1 == "help"  { help = ($2 - start) / 1000 }
        $1 == "rss"   { rss[++n] = $2 }
        $1 == "libraries" { libraries = $2 }
        $1 == "icon" { icon = $2 ":" $3 }
        END { printf "%.1f %s %d %s %s %s\n", frame, (help == "" ? "-" : sprintf("%.1f", help)), rss[1], (n > 1 ? rss[2] : "-"),
                     (libraries == "" ? "-" : libraries), (icon == "" ? "-" : icon) }
    ' <<<"$output" >>"$2"
}

samples=$(mktemp -d)
trap 'rm -rf "$samples" "$runtime_dir" "$icon_data"; stop_display' EXIT
echo "Starting each program $RUNS times..." >&2
# The program and its floor swap places every run, so that neither always
# starts right after the other's exit.
for ((run = 0; run < RUNS; ++run)); do
    if ((run % 2 == 0)); then
        start_once build-bench/bench/PlainQtFloor "$samples/floor"
        start_once build-bench/bench/StartupProbe "$samples/program"
    else
        start_once build-bench/bench/StartupProbe "$samples/program"
        start_once build-bench/bench/PlainQtFloor "$samples/floor"
    fi
    start_once build-bench/bench/BareWindow "$samples/bare"
done
# column FILE N: the median of column N of FILE.
column() { cut -d' ' -f"$2" "$1" | median; }
less_delay() { awk -v h="$1" 'BEGIN { printf "%.1f", h - 100 }'; }
frame=$(column "$samples/program" 1)
help=$(column "$samples/program" 2)
frame_kb=$(column "$samples/program" 3)
help_kb=$(column "$samples/program" 4)
floor_frame=$(column "$samples/floor" 1)
floor_help=$(column "$samples/floor" 2)
floor_frame_kb=$(column "$samples/floor" 3)
floor_help_kb=$(column "$samples/floor" 4)
libraries=$(column "$samples/program" 5)
floor_libraries=$(column "$samples/floor" 5)
program_icon=$(cut -d' ' -f6 "$samples/program" | sort -u | paste -sd' ')
floor_icon=$(cut -d' ' -f6 "$samples/floor" | sort -u | paste -sd' ')
bare_frame=$(column "$samples/bare" 1)
bare_kb=$(column "$samples/bare" 3)

# instructions PROGRAM: the instructions of one whole start under callgrind,
# of the program's own process (the first one valgrind names; Qt may start a
# helper that callgrind counts apart).
instructions() {
    timeout 300 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        awk '!first && /^==[0-9]+==/ { first = $1 } $1 == first && /Collected :/ { print $NF }'
}
echo "Counting the instructions of a start..." >&2
program_instructions=$(instructions build-bench/bench/StartupProbe)
floor_instructions=$(instructions build-bench/bench/PlainQtFloor)
# run_once OUT COMMAND...: one run of a headless command; appends "wall_ms
# peak_kB exit_code output_lines" to OUT. Both sides run under the same
# /usr/bin/time, which reads the peak memory.
run_once() {
    local out=$1 start end rss_file status lines
    shift
    rss_file=$(mktemp)
    start=${EPOCHREALTIME/./}
    lines=$(/usr/bin/time -f %M -o "$rss_file" "$@" 2>/dev/null | wc -l) || true
    end=${EPOCHREALTIME/./}
    # time's output names a failed command's exit status on a line before the memory.
    status=$(awk '/non-zero status/ { print $NF }' "$rss_file")
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) / 1000 }') $(tail -n1 "$rss_file") ${status:-0} $lines" >>"$out"
    rm -f "$rss_file"
}
sheet_file="$samples/sheet.pdf"
echo "Writing the sheet and listing the ports $RUNS times each..." >&2
for ((run = 0; run < RUNS; ++run)); do
    if ((run % 2 == 0)); then
        QT_QPA_PLATFORM=offscreen run_once "$samples/sheet_floor" build-bench/bench/SheetFloor "$sheet_file"
        run_once "$samples/sheet" build-bench/Settings --sheet "$sheet_file"
        run_once "$samples/ports_floor" build-bench/bench/PortsFloor
        run_once "$samples/ports" build-bench/Settings --ports
    else
        run_once "$samples/sheet" build-bench/Settings --sheet "$sheet_file"
        QT_QPA_PLATFORM=offscreen run_once "$samples/sheet_floor" build-bench/bench/SheetFloor "$sheet_file"
        run_once "$samples/ports" build-bench/Settings --ports
        run_once "$samples/ports_floor" build-bench/bench/PortsFloor
    fi
done
# headless_instructions COMMAND...: callgrind's count of one run, whatever
# its exit code (--ports ends with 4 where the machine has no port of a card).
headless_instructions() {
    { timeout 300 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
        awk '!first && /^==[0-9]+==/ { first = $1 } $1 == first && /Collected :/ { print $NF }'
}
sheet_instructions=$(headless_instructions build-bench/Settings --sheet "$sheet_file")
sheet_floor_instructions=$(QT_QPA_PLATFORM=offscreen headless_instructions build-bench/bench/SheetFloor "$sheet_file")
ports_instructions=$(headless_instructions build-bench/Settings --ports)
ports_floor_instructions=$(headless_instructions build-bench/bench/PortsFloor)
# what_ran FILE: the exit codes and output line counts its runs gave.
what_ran() { awk '{ print "exit " $3 ", " $4 " lines" }' "$1" | sort -u | paste -sd';'; }

# ldd_count PROGRAM: the shared libraries ldd lists for it.
ldd_count() { ldd "$1" | grep -c '=> /\|^\s*/'; }

# headless_row LABEL TARGET PROGRAM FLOOR UNIT: one line of a headless
# command beside its floor; a line without a target says so.
headless_row() {
    local label=$1 target=$2 unit=${5:+ $5}
    [ -n "$target" ] || label="$label (no target)"
    printf '%-34s %6s   %-8s(%s / %s)\n' "$label" "$(ratio "$3" "$4")" "$target" "$3$unit" "$4$unit"
}

# headless_rows NAME SAMPLES WALL_TARGET MEMORY_TARGET INSTRUCTIONS FLOOR_INSTRUCTIONS:
# the wall time, peak memory and instructions of a headless command
# (its samples in SAMPLES, its floor's in SAMPLES_floor) beside its floor's.
headless_rows() {
    local name=$1 program=$2 floor=${2}_floor
    headless_row "$name, wall time" "$3" "$(column "$program" 1)" "$(column "$floor" 1)" ms
    headless_row "$name, peak memory" "$4" "$(column "$program" 2)" "$(column "$floor" 2)" kB
    headless_row "$name, instructions" "" "$5" "$6"
}

echo "Running the in-process benchmarks..." >&2
# The repetitions of all benchmarks run in a random interleaved order, so that
# a slow spell of the machine weighs on the program and its floor alike.
csv=$(QT_QPA_PLATFORM=offscreen build-bench/bench/ProgramBench --benchmark_repetitions=10 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
# bench_time NAME COLUMN: the median of a benchmark, in microseconds (3: wall, 4: CPU).
bench_time() {
    awk -F, -v name="\"$1_median\"" -v column="$2" '$1 == name {
        scale = ($5 == "ns") ? 0.001 : ($5 == "ms") ? 1000 : 1
        printf "%.1f", $column * scale }' <<<"$csv"
}
hover=$(bench_time HoverLookChange/manual_time 3)
plain_hover=$(bench_time PlainQtHover/manual_time 3)
photo=$(bench_time PhotographDecodeAndStretch 4)
libjpeg=$(bench_time LibjpegDecode 4)

printf '%-34s %6s   %s\n' "Measure" "Ratio" "Target  (program / floor)"
printf '%-34s %6s   %s\n' "Start-up to the first frame" "$(ratio "$frame" "$floor_frame")" \
    "<= 1.1  ($frame ms / $floor_frame ms)"
printf '%-34s %6s   %s\n' "Start-up to the help window" \
    "$(ratio "$(less_delay "$help")" "$(less_delay "$floor_help")")" \
    "<= 1.1  ($help ms / $floor_help ms, each less 100 ms)"
printf '%-34s %6s   %s\n' "Peak memory at the first frame" "$(ratio "$frame_kb" "$floor_frame_kb")" \
    "<= 1.05 ($frame_kb kB / $floor_frame_kb kB)"
printf '%-34s %6s   %s\n' "Peak memory at the help window" "$(ratio "$help_kb" "$floor_help_kb")" \
    "<= 1.05 ($help_kb kB / $floor_help_kb kB)"
printf '%-34s %6s   %s\n' "Instructions of a whole start" "$(ratio "$program_instructions" "$floor_instructions")" \
    "<= 1.05 ($program_instructions / $floor_instructions)"
printf '%-34s %6s   %s\n' "Hover feedback" "$(ratio "$hover" "$plain_hover")" \
    "<= 1.1  ($hover us / $plain_hover us)"
printf '%-34s %6s   %s\n' "Photograph" "$(ratio "$photo" "$libjpeg")" "<= 1.3  ($photo us / $libjpeg us)"
headless_rows Sheet "$samples/sheet" "<= 1.5" "<= 1.5" "$sheet_instructions" "$sheet_floor_instructions"
headless_rows Ports "$samples/ports" "<= 3" "" "$ports_instructions" "$ports_floor_instructions"
printf '%-34s %6s   %s\n' "Bare Qt window (no target)" "" "first frame $bare_frame ms, $bare_kb kB"
printf '%-34s %6s   %s\n' "Window icon (no target)" "" "program $program_icon; plain $floor_icon"
printf '%-34s %6s   %s\n' "Headless runs (no target)" "" \
    "sheet: $(what_ran "$samples/sheet") / $(what_ran "$samples/sheet_floor"); ports: $(what_ran "$samples/ports") / $(what_ran "$samples/ports_floor")"
printf '%-34s %6s   %s\n' "Shared libraries (no target)" "" \
    "ldd: program $(ldd_count build-bench/Settings), probe $(ldd_count build-bench/bench/StartupProbe), plain $(ldd_count build-bench/bench/PlainQtFloor); mapped at the help window: probe $libraries, plain $floor_libraries"
