#!/usr/bin/env bash
# Builds the game and runs the desktop player; arguments go to the player (see README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" "$root/build" >&2
exec "$root/build/desktop/coincascade" "$@"
