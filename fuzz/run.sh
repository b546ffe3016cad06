#!/usr/bin/env bash
# fuzz/run.sh SECONDS
# Builds the libFuzzer targets over the JPEG decoder and the bitmap reader
# with clang in build/fuzz (the fuzz preset of fuzz/CMakePresets.json) and
# fuzzes both within SECONDS. With two cores or more they run side by side,
# each for the whole time; on one core they take turns, the decoder for two
# thirds of the time and the bitmap reader, a small parser whose corpus
# already covers it, for the last third. Each starts from a copy of its
# seeds: fuzz/corpus for the decoder; the built-in icons and glyph, and
# fuzz/dib-corpus, for the bitmap reader. Exits non-zero on any finding; the
# input that caused it is left in build/fuzz/findings/.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build/fuzz

if ! command -v clang++ >/dev/null; then
    echo "fuzz/run.sh: clang++ not found (Debian packages clang and libclang-rt-dev)" >&2
    exit 1
fi
(cd "$here" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j 2)
mkdir -p "$build/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# fuzz NAME SECONDS DICTIONARY SEED...: fuzzes build/fuzz/NAME_fuzzer from a
# fresh copy of the seeds; its log goes to build/fuzz/NAME.log.
fuzz() {
    local name=$1 time=$2 dict=$3
    shift 3
    local work=$build/$name-corpus
    rm -rf "$work"
    mkdir -p "$work"
    cp "$@" "$work"/
    "$build/${name}_fuzzer" "$work" -dict="$dict" -max_total_time="$time" \
        -max_len=65536 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" 2>"$build/$name.log"
}

# report NAME SECONDS STATUS: one line for a clean run, the log's end for a
# finding.
report() {
    local name=$1 time=$2 status=$3
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$build/$name.log" >&2
        echo "fuzz/run.sh: the $name fuzzer found a fault (exit $status); input in $build/findings/" >&2
        return 1
    fi
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
    echo "fuzz/run.sh: $name: no fault in $time s (${runs:-?} inputs)"
}

jpeg=("$here"/corpus/*)
dib=("$root"/assets/quarvel.ico "$root"/assets/splash.ico "$root"/assets/arrow.bmp "$here"/dib-corpus/*)
jpeg_status=0
dib_status=0
if [ "$(nproc)" -ge 2 ]; then
    jpeg_time=$seconds
    dib_time=$seconds
    fuzz jpeg "$jpeg_time" "$here/jpeg.dict" "${jpeg[@]}" &
    jpeg_pid=$!
    fuzz dib "$dib_time" "$here/dib.dict" "${dib[@]}" &
    dib_pid=$!
    trap 'kill "$jpeg_pid" "$dib_pid" 2>/dev/null || true' EXIT
    wait "$jpeg_pid" || jpeg_status=$?
    wait "$dib_pid" || dib_status=$?
    trap - EXIT
else
    # libFuzzer reads a time of 0 as no limit at all.
    jpeg_time=$((seconds * 2 / 3 > 0 ? seconds * 2 / 3 : 1))
    dib_time=$((seconds - jpeg_time > 0 ? seconds - jpeg_time : 1))
    fuzz jpeg "$jpeg_time" "$here/jpeg.dict" "${jpeg[@]}" || jpeg_status=$?
    fuzz dib "$dib_time" "$here/dib.dict" "${dib[@]}" || dib_status=$?
fi
failed=0
report jpeg "$jpeg_time" "$jpeg_status" || failed=1
report dib "$dib_time" "$dib_status" || failed=1
exit "$failed"
