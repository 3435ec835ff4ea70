"""Renders every music track and effect of the game as 16-bit mono WAV files.

Usage: render.py OUTPUT_FOLDER
"""

import os
import sys

import effects
import synth
import tune

HERE = os.path.dirname(os.path.abspath(__file__))
MUSIC = ("menu_bgm", "puzzle_bgm", "action_bgm")

# Peaks stay below full scale so the encoder has room; the music sits a little lower than the
# effects so that effects cut through it.
MUSIC_PEAK_DBFS = -2.0
EFFECT_PEAK_DBFS = -1.0


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name in MUSIC:
        samples = tune.render(os.path.join(HERE, "tunes", name + ".tune"))
        synth.write_wav(os.path.join(out, name + ".wav"), synth.normalise(samples, MUSIC_PEAK_DBFS))
    for name, make in sorted(effects.EFFECTS.items()):
        synth.write_wav(os.path.join(out, name + ".wav"), synth.normalise(make(), EFFECT_PEAK_DBFS))


if __name__ == "__main__":
    main()
