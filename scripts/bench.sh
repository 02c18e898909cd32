#!/bin/sh
# Runs the benchmarks on generated medium and large projects and a big LAS file, measures
# kalvero-cli's memory and the LAS reader's, and kills saves at random moments.
set -eu
. "$(dirname "$0")/private_home.sh"
BUILD_DIR=${1:-build}
export KALVERO_BENCH_DIR=${KALVERO_BENCH_DIR:-/tmp/kalvero-bench}

"$BUILD_DIR/bench/make_big_project" "$KALVERO_BENCH_DIR/medium" medium >/dev/null
"$BUILD_DIR/bench/make_big_project" "$KALVERO_BENCH_DIR/large" large >/dev/null
[ -f "$KALVERO_BENCH_DIR/one-curve/big.crt" ] ||
    "$BUILD_DIR/bench/make_big_project" "$KALVERO_BENCH_DIR/one-curve" one-curve >/dev/null

for b in core_bench chart_bench view_bench las_bench; do
    if [ -x "$BUILD_DIR/bench/$b" ]; then
        "$BUILD_DIR/bench/$b"
    fi
done

out=$(mktemp -d)
/usr/bin/time -f "kalvero-cli save of the large project: %e s, peak %M KiB" \
    "$BUILD_DIR/src/kalvero-cli" save "$KALVERO_BENCH_DIR/large/big.crt" "$out/big.crt"
/usr/bin/time -f "kalvero-cli save of one 400 MB data file: %e s, peak %M KiB" \
    "$BUILD_DIR/src/kalvero-cli" save "$KALVERO_BENCH_DIR/one-curve/big.crt" "$out/big.crt"
rm -rf "$out"
# Saves of 10,000 data files killed at random moments: mixed outcomes and leftovers must be 0.
"$BUILD_DIR/bench/kill_save" 10000 40
"$BUILD_DIR/bench/las_bench" --peak-memory
