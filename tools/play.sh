#!/usr/bin/env bash
# Builds the desktop player (only the player: no tests, no benchmarks) and runs it; arguments go
# to the player (see README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build
"$root/tools/setup.sh" --player >&2
# A fresh build folder is set up for the player alone; one tools/test.sh made keeps its settings.
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$dir" -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DNATIVE_LIBRARY=OFF >/dev/null
fi
cmake --build "$dir" --target coincascade >&2
exec "$dir/desktop/coincascade" "$@"
