#!/usr/bin/env bash
# Draws every window of the program to PNG files with Qt's offscreen
# platform: the splash window at start and while loading, the board after a
# few moves and the five dialogs.
#
#   tools/render-windows.sh [FOLDER]     (default: build/windows)
#
# Built in the test preset's tree, build/test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/windows}"
cd "$root"
cmake --preset test >/dev/null
cmake --build --preset test --target render_windows -j "${JOBS:-2}" >/dev/null
QT_QPA_PLATFORM=offscreen build/test/tools/render_windows "$out"
