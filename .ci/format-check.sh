#!/usr/bin/env bash
# Checks that every C++ source and header of the project (src, tests, tools,
# bench, fuzz) is formatted as the project's .clang-format says, with the
# machine's clang-format; lists the files that are not and ends with 1.
# The sources are kept in the form of Debian 12's clang-format 14; Debian 13's
# clang-format 19 formats some lines differently, so CI runs this check only
# on the machine, not in the root of the other release.
set -uo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
ensure_packages "${FORMAT_PACKAGES[@]}"

mapfile -t sources < <(git ls-files -- {src,tests,tools,bench,fuzz}/'*'.{cpp,h})
[ ${#sources[@]} -gt 0 ] || { echo "format: no sources found" >&2; exit 1; }
off=()
for file in "${sources[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || off+=("$file")
done
if [ ${#off[@]} -gt 0 ]; then
    echo "format: ${#off[@]} of ${#sources[@]} files differ from $(clang-format --version | sed 's/^.*version //'):" >&2
    printf '  %s\n' "${off[@]}" >&2
    echo "format: clang-format -i FILE... formats them" >&2
    exit 1
fi
echo "format: ${#sources[@]} files as .clang-format says"
