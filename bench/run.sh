#!/usr/bin/env bash
# Builds the game and the benchmarks optimised (in build-bench, or in
# $QUARVEL_BENCH_BUILD) and prints one table of every figure against its
# target. Options go to bench/measure.py, e.g. --runs 15 --idle 30.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need-packages.sh
need_packages "${PLAY_PACKAGES[@]}" libgtest-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev valgrind python3 \
    xvfb xauth openbox xdotool x11-utils
build=${QUARVEL_BENCH_BUILD:-build-bench}
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target quarvel bare_qt mapwait bench_handlers idle_repaints
exec python3 bench/measure.py "$build" "$@"
