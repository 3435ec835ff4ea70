#!/usr/bin/env bash
# Draws the stage pictures stage<n>.png from the stage maps stage_<n>.tmx in resources/, then
# checks them. Needs Debian's python3 with Pillow (tools/setup.sh --data installs it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -B "$here/generate.py" "$@"
/usr/bin/python3 -B "$here/check.py"
