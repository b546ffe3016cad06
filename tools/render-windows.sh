#!/usr/bin/env bash
# Draws every window of the program to PNG files with Qt's offscreen
# platform: the splash window at start and while loading, the board after a
# few moves and the five dialogs.
#
#   tools/render-windows.sh [FOLDER]     (default: build/windows)
#
# BUILD_DIR chooses the build folder (default: build/render).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/windows}"
build="${BUILD_DIR:-$root/build/render}"
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target render_windows -j "${JOBS:-2}" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/render_windows" "$out"
