#!/usr/bin/env bash
# Builds the game and the benchmarks optimised (the bench preset, in
# build/bench) and prints one table of every figure against its
# target. Options go to bench/measure.py, e.g. --runs 15 --idle 30.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need-packages.sh
need_packages "${PLAY_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev valgrind python3 \
    xvfb xauth openbox xdotool x11-utils
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${JOBS:-2}" --target quarvel quarvel_every_tick bare_qt mapwait lagclick bench_handlers idle_repaints
exec python3 bench/measure.py build/bench "$@"
