#!/usr/bin/env bash
# fuzz/run.sh SECONDS
# Builds the libFuzzer target over the JPEG decoder with clang in build/fuzz
# (the fuzz preset of fuzz/CMakePresets.json) and fuzzes it for SECONDS,
# starting from a copy of fuzz/corpus. Exits non-zero on any finding; the
# input that caused it is left in build/fuzz/findings/.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build/fuzz

if ! command -v clang++ >/dev/null; then
    echo "fuzz/run.sh: clang++ not found (Debian packages clang and libclang-rt-14-dev)" >&2
    exit 1
fi
(cd "$here" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j 2)

work=$build/corpus
rm -rf "$work"
mkdir -p "$work" "$build/findings"
cp "$here"/corpus/* "$work"/
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/jpeg_fuzzer" "$work" -dict="$here/jpeg.dict" -max_total_time="$seconds" \
    -max_len=65536 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/" 2>"$build/fuzz.log" || {
    status=$?
    tail -n 60 "$build/fuzz.log" >&2
    echo "fuzz/run.sh: the fuzzer found a fault (exit $status); input in $build/findings/" >&2
    exit "$status"
}
grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz.log" || true
echo "fuzz/run.sh: no fault in ${seconds} s"
