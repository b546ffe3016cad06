#!/usr/bin/env bash
# Builds the game and the benchmarks optimised (the bench preset, in
# build/bench) and runs one of bench/'s measurements on that build, with
# the end-to-end tests' library (tests/e2e) on Python's path:
#   bench/run.sh [OPTIONS]                  measure.py: one table of every
#                                           figure against its target
#   bench/run.sh SCRIPT.py [OPTIONS]        that script, e.g. lag.py, contact_delay.py
# Options go to the script, e.g. --runs 15 --idle 30.
set -euo pipefail
cd "$(dirname "$0")/.."
script=measure.py
if [[ ${1:-} == *.py ]]; then
    script=$1
    shift
fi
. scripts/need-packages.sh
need_packages "${PLAY_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev valgrind python3 \
    xvfb xauth openbox xdotool x11-utils pulseaudio pulseaudio-utils libcanberra-pulse
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${JOBS:-2}" --target quarvel quarvel_every_tick bare_qt mapwait lagclick bench_handlers idle_repaints
PYTHONPATH=tests/e2e exec python3 "bench/$script" build/bench "$@"
