#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
# Usage: tools/test.sh [BUILD_DIR] [cmake options...]   (later options override the defaults here)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
"$root/tools/build.sh" "$dir" -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON -DWARNINGS_AS_ERRORS=ON "$@"
cd "$dir"
ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}"
