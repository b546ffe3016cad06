#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/need-packages.sh
need_packages "${PLAY_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/quarvel "$@"
