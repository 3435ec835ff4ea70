"""Small sound synthesis kit for the game's music and effects.

Everything works on plain Python lists of floats at RATE samples per second, mono. Randomness
comes from our own seeded generator so that every run writes the same samples.
"""

import math
import struct
import wave

RATE = 44100


class Noise:
    """Deterministic white noise from a 32-bit linear congruential generator."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        # Numerical Recipes constants; the top bits are the best distributed ones.
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / float(1 << 23) - 1.0


def seconds(n):
    return int(round(n * RATE))


class Wavetable:
    """One band-limited cycle built from harmonic amplitudes, read with linear interpolation.

    Harmonics that would pass half the sample rate at the playing frequency are left out, so
    bright timbres do not alias on high notes.
    """

    SIZE = 2048

    def __init__(self, harmonics, frequency):
        limit = RATE / 2.0 / max(frequency, 1.0)
        table = [0.0] * (self.SIZE + 1)
        for k, amp in enumerate(harmonics, start=1):
            if k >= limit or amp == 0.0:
                continue
            step = 2.0 * math.pi * k / self.SIZE
            for i in range(self.SIZE):
                table[i] += amp * math.sin(step * i)
        table[self.SIZE] = table[0]
        self.table = table

    def render(self, frequency, count, phase=0.0, vibrato=(0.0, 0.0)):
        """count samples at frequency (Hz); vibrato = (rate Hz, depth in semitones)."""
        table = self.table
        size = self.SIZE
        out = [0.0] * count
        inc = frequency * size / RATE
        rate, depth = vibrato
        pos = phase * size
        if depth == 0.0:
            for i in range(count):
                j = int(pos)
                frac = pos - j
                out[i] = table[j] + (table[j + 1] - table[j]) * frac
                pos += inc
                if pos >= size:
                    pos -= size
        else:
            w = 2.0 * math.pi * rate / RATE
            for i in range(count):
                j = int(pos)
                frac = pos - j
                out[i] = table[j] + (table[j + 1] - table[j]) * frac
                # Vibrato fades in over the first 0.15 s so short notes stay steady.
                fade = min(1.0, i / (0.15 * RATE))
                pos += inc * 2.0 ** (depth * fade * math.sin(w * i) / 12.0)
                while pos >= size:
                    pos -= size
        return out


def adsr(count, attack, decay, sustain, release, hold=None):
    """Envelope of count samples: attack, decay to sustain level, hold, then release to 0.

    Times are in seconds. hold is the time from the start at which the release begins (the
    note's written length); by default the release fills the end of the buffer.
    """
    a = max(1, seconds(attack))
    d = max(1, seconds(decay))
    r = max(1, seconds(release))
    off = count - r if hold is None else min(count - r, seconds(hold))
    off = max(off, 0)

    def level(i):
        if i < a:
            return i / a
        if i < a + d:
            return 1.0 - (1.0 - sustain) * (i - a) / d
        return sustain

    env = [level(i) for i in range(off)]
    start = level(off)
    tail = count - off
    env += [start * (1.0 - i / tail) for i in range(tail)]
    return env


def exp_decay(count, time_constant, attack=0.002):
    """A short linear attack, then an exponential fall with the given time constant (s)."""
    a = max(1, seconds(attack))
    k = math.exp(-1.0 / (time_constant * RATE))
    env = [0.0] * count
    level = 1.0
    for i in range(count):
        if i < a:
            env[i] = i / a
        else:
            env[i] = level
            level *= k
    # Close to zero at the very end so no buffer stops on a step.
    tail = min(count, seconds(0.004))
    for i in range(tail):
        env[count - 1 - i] *= i / tail
    return env


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, gain):
    return [x * gain for x in a]


def mix_into(target, source, offset, gain=1.0, wrap=False):
    """Adds source into target from offset on; with wrap, what passes the end continues at 0."""
    n = len(target)
    for i, x in enumerate(source):
        j = offset + i
        if j >= n:
            if not wrap:
                break
            j %= n
        target[j] += x * gain


def sweep(f0, f1, count, curve="exp"):
    """A sine gliding from f0 to f1 Hz over count samples (exponential or linear glide)."""
    out = [0.0] * count
    phase = 0.0
    for i in range(count):
        t = i / max(1, count - 1)
        f = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
        out[i] = math.sin(phase)
        phase += 2.0 * math.pi * f / RATE
    return out


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff is a frequency in Hz or a function of the sample index."""
    out = [0.0] * len(signal)
    y = 0.0
    fixed = not callable(cutoff)
    if fixed:
        g = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    for i, x in enumerate(signal):
        if not fixed:
            g = 1.0 - math.exp(-2.0 * math.pi * cutoff(i) / RATE)
        y += g * (x - y)
        out[i] = y
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - y for x, y in zip(signal, low)]


def bandpass(signal, centre, q=2.0):
    """State-variable band-pass; centre is in Hz or a function of the sample index."""
    out = [0.0] * len(signal)
    low = band = 0.0
    damp = 1.0 / q
    fixed = not callable(centre)
    if fixed:
        f = 2.0 * math.sin(math.pi * min(centre, RATE / 6.0) / RATE)
    for i, x in enumerate(signal):
        if not fixed:
            f = 2.0 * math.sin(math.pi * min(centre(i), RATE / 6.0) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def peak(signal):
    return max((abs(x) for x in signal), default=0.0)


def normalise(signal, peak_dbfs):
    """Scales signal so that its largest magnitude sits at peak_dbfs (below 0 dBFS)."""
    p = peak(signal)
    if p == 0.0:
        return signal
    return scale(signal, 10.0 ** (peak_dbfs / 20.0) / p)


def write_wav(path, signal):
    """Writes 16-bit mono PCM; the signal must already lie within -1..1."""
    frames = bytearray()
    for x in signal:
        v = int(round(x * 32767.0))
        v = max(-32767, min(32767, v))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
