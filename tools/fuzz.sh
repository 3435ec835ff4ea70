#!/usr/bin/env bash
# Fuzzes every target of fuzz/ for a set time each, all at once, with libFuzzer under ASan and
# UBSan. Usage: tools/fuzz.sh [SECONDS per target, default 600] [BUILD_DIR, default build-fuzz]
# Builds the libFuzzer programs with clang first. Seeds come from fuzz/corpus/<target>; what the
# fuzzer finds new goes to BUILD_DIR/fuzz-work/corpus/<target>, a crash to
# BUILD_DIR/fuzz-work/<target>-crash-*, and each target's log (with its final executions and
# coverage) to BUILD_DIR/fuzz-work/<target>.log. Exit status 1 when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
dir=${2:-$root/build-fuzz}
targets="text plist sheet particles tmx tsx remote cmdline picture sound recording"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON \
    -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

work=$dir/fuzz-work
mkdir -p "$work"
pids=()
for t in $targets; do
    mkdir -p "$work/corpus/$t"
    # -close_fd_mask=2: the loaders' lines about each broken input stay out of the log (libFuzzer
    # keeps its own output; replay a finding with fuzz_replay to see its sanitizer report).
    "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
        -max_len=65536 -artifact_prefix="$work/$t-" "$work/corpus/$t" "$root/fuzz/corpus/$t" \
        >"$work/$t.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || status=1
done
for t in $targets; do
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -E '^#[0-9]+' "$work/$t.log" | tail -1 | grep -o 'cov: [0-9]* ft: [0-9]*' || echo "cov: ?")
    found=$(find "$work" -maxdepth 1 -name "$t-*" | wc -l)
    echo "$t: $runs executions, $cov, $found finding(s)"
done
exit $status
