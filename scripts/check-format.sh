#!/usr/bin/env bash
# Checks that every C++ file of the project follows .clang-format, as
# clang-format 14 (Debian 12) and 19 (Debian 13) read it alike; prints what differs and exits
# non-zero on any difference. `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "scripts/check-format.sh: clang-format not found (Debian package clang-format)" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find assets bench fuzz src tests tools -name '*.cpp' -o -name '*.h' | sort)
fi
"$format" --dry-run -Werror "${files[@]}"
echo "C++ formatted as .clang-format says: ${#files[@]} files"
