# BUILD_JOBS: the parallel jobs of a build, one for each core and 1.5 GiB of
# available memory (a sanitizer build of a Qt source takes about that much),
# unless SETTINGS_BUILD_JOBS says how many. Sourced by run.sh and test.sh.

if [ -n "${SETTINGS_BUILD_JOBS:-}" ]; then
    BUILD_JOBS=$SETTINGS_BUILD_JOBS
else
    BUILD_JOBS=$(awk -v cores="$(nproc)" '/^MemAvailable:/ {
        jobs = int($2 / (1536 * 1024)); if (jobs > cores) jobs = cores; if (jobs < 1) jobs = 1; print jobs }' /proc/meminfo)
fi
