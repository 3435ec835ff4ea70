#!/usr/bin/env bash
# Regenerates the fifteen stage maps resources/stage_N.tmx from tools/maps/stages.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/generate.py" "$@"
