#!/usr/bin/env bash
# Regenerates every sound of the game into resources/ogg/: renders the note lists and effect
# parameters to WAV with our own synthesiser, encodes them to Ogg Vorbis with fixed stream serial
# numbers (so the same sources always give the same bytes), then prints each file's duration and
# peak and checks the music's loop points.
# Needs python3, vorbis-tools (oggenc) and sox (tools/setup.sh --data installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$here/../.." && pwd)/resources/ogg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 -B "$here/render.py" "$work"
mkdir -p "$out"
serial=1
for wav in $(printf '%s\n' "$work"/*.wav | LC_ALL=C sort); do
    name=$(basename "$wav" .wav)
    case "$name" in
        *_bgm) quality=3 ;;
        *) quality=5 ;;
    esac
    oggenc --quiet --serial "$serial" --quality "$quality" --output "$out/$name.ogg" "$wav"
    serial=$((serial + 1))
done
/usr/bin/python3 -B "$here/measure.py" "$out"
