#!/usr/bin/env bash
# Regenerates every picture, sprite sheet and the particle file of the game into resources/,
# with tools/pictures/contact_sheet.png and tools/pictures/PICTURES.md, then checks the result.
# Needs Debian's python3 with Pillow and rsvg-convert (tools/setup.sh --data installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/generate.py" "$@"
/usr/bin/python3 "$here/check.py"
