#!/usr/bin/env bash
# Installs what the tests need, checks the formatting of the C++, builds
# everything and runs every test: the normal build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run
# of the JPEG decoder and the bitmap reader. Exits non-zero on any failure.
# Each step's time is printed as it ends.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
step_name=""
# step NAME: the step before it has ended; NAME begins.
step() {
    [ -z "$step_name" ] || echo "-- $step_name: $((SECONDS - step_start)) s"
    step_name=$1
    step_start=$SECONDS
    [ -z "$step_name" ] || echo "== $step_name"
}

step "the packages the tests need"
. scripts/need-packages.sh
need_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

step "formatting of the C++"
scripts/check-format.sh

step "build and test"
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

step "the Debian package: built twice and compared, lintian, hardening-check"
JOBS=$jobs packaging/check-package.sh

step "the same tests under the sanitizers"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs" -LE nosan

if [ -x fuzz/run.sh ]; then
    # Both targets within the minute: side by side on two cores (fuzz/run.sh).
    step "fuzzing the JPEG decoder and the bitmap reader"
    fuzz/run.sh "${FUZZ_SECONDS:-60}"
fi
step ""
echo "All tests passed in $((SECONDS - started)) s."
