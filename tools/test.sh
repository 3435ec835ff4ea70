#!/usr/bin/env bash
# Builds everything and runs every test. Usage: tools/test.sh [BUILD_DIR] [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
"$root/tools/build.sh" "$dir" "$@"
cd "$dir"
ctest --output-on-failure -j"$(nproc)"
