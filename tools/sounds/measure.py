"""Decodes the encoded sounds and reports what a player will hear.

Usage: measure.py OGG_FOLDER

Prints each file's duration and peak; for the music also the step at the loop point (last
decoded sample to first) beside the track's own 99th-percentile sample-to-sample step. Exits
with an error when a file clips, a track's length is outside 30..90 s, or a loop point jumps
further than the music itself ever moves in 99 steps out of 100.
"""

import array
import math
import os
import subprocess
import sys

MUSIC = ("menu_bgm", "puzzle_bgm", "action_bgm")


def decode(path):
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-r", "44100", "-"],
                         check=True, capture_output=True).stdout
    samples = array.array("f")
    samples.frombytes(raw)
    return samples


def dbfs(x):
    return 20.0 * math.log10(x) if x > 0 else float("-inf")


def percentile_step(samples, q):
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
    return steps[int(q * (len(steps) - 1))]


def main():
    folder = sys.argv[1]
    failures = []
    # Numbered files in number order (delete2 before delete10).
    def order(file):
        stem = file[:-4].rstrip("0123456789")
        digits = file[len(stem):-4]
        return (stem, int(digits) if digits else -1)

    for file in sorted(os.listdir(folder), key=order):
        if not file.endswith(".ogg"):
            continue
        name = file[:-4]
        samples = decode(os.path.join(folder, file))
        duration = len(samples) / 44100.0
        top = max(abs(min(samples)), abs(max(samples)))
        line = "%-16s %7.3f s  peak %6.2f dBFS" % (file, duration, dbfs(top))
        if top >= 1.0:
            failures.append(file + " clips")
        if name in MUSIC:
            jump = abs(samples[0] - samples[-1])
            usual = percentile_step(samples, 0.99)
            line += "  loop jump %.4f (99%% of steps <= %.4f)" % (jump, usual)
            if jump > usual:
                failures.append(file + " jumps at the loop point")
            if not 30.0 <= duration <= 90.0:
                failures.append(file + " is not 30 to 90 seconds long")
        print(line)
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
