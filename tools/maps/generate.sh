#!/usr/bin/env bash
# Regenerates the fifteen stage maps resources/stage_N.tmx from tools/maps/stages.txt, then the
# stage selection's pictures drawn from them (tools/stages/), so a changed map never ships with an
# older picture. Maps written to another folder (an argument) leave the pictures alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/generate.py" "$@"
if [[ $# -eq 0 ]]; then
    "$here/../stages/generate.sh"
fi
