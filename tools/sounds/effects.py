"""The game's short sound effects, each built from a few synthesis parameters.

Every function returns a mono buffer; the generator normalises the peaks afterwards.
"""

import math

import synth
from tune import frequency_of

# The combo pluck climbs this major scale one degree per combo step (C major from C4), so a
# long chain of clears plays as one rising run.
MAJOR_STEPS = (0, 2, 4, 5, 7, 9, 11)
DELETE_COUNT = 28


def tone(harmonics, frequency, env):
    """A steady tone shaped by env; its length is the envelope's."""
    table = synth.Wavetable(harmonics, frequency)
    return synth.multiply(table.render(frequency, len(env)), env)


def pluck(frequency, length, brightness):
    """A plucked tone: the upper harmonics die faster than the fundamental.

    brightness (0..1) sets how strong and long-lived the upper harmonics are.
    """
    count = synth.seconds(length)
    out = [0.0] * count
    for k in range(1, 9):
        f = frequency * k
        # Partials above 9 kHz only add hiss to the high combo notes.
        if f >= 9000.0 and k > 1:
            break
        amp = (0.55 + 0.35 * brightness) ** (k - 1) / k ** 0.5
        decay = length * 0.35 / (1.0 + (k - 1) * (1.2 - brightness))
        env = synth.exp_decay(count, decay, attack=0.001)
        w = 2.0 * math.pi * f / synth.RATE
        for i in range(count):
            out[i] += amp * env[i] * math.sin(w * i)
    return out


def delete_sound(n):
    """Combo clear number n (1..28): a pluck n - 1 scale degrees above C4 with a soft sparkle
    an octave up that grows with the combo."""
    degree = n - 1
    midi = 60 + 12 * (degree // 7) + MAJOR_STEPS[degree % 7]
    f = frequency_of(midi)
    brightness = (n - 1) / (DELETE_COUNT - 1)
    body = pluck(f, 0.42, 0.3 + 0.5 * brightness)
    # The sparkle goes an octave up only while that stays below 5 kHz, so the top of a long
    # chain chimes instead of piercing.
    sparkle_f = 2.0 * f if 2.0 * f < 5000.0 else f
    sparkle = pluck(sparkle_f, 0.25, 0.2)
    mix = 0.15 + 0.35 * brightness
    synth.mix_into(body, sparkle, 0, mix)
    return body


def button():
    # A soft, round "pop": a quick upward blip with a short tail.
    n = synth.seconds(0.09)
    return synth.multiply(synth.sweep(700.0, 1250.0, n), synth.exp_decay(n, 0.025, attack=0.001))


def select():
    # Two bright chime notes going up a fifth.
    out = [0.0] * synth.seconds(0.32)
    for start, midi in ((0.0, 88), (0.07, 95)):
        n = synth.seconds(0.25)
        env = synth.exp_decay(n, 0.07, attack=0.002)
        synth.mix_into(out, tone([1.0, 0.0, 0.2], frequency_of(midi), env), synth.seconds(start))
    return out


def coin():
    # The classic two-step coin: a short B5, then a ringing E6, on a mellow square-like tone.
    square = [1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14]
    out = [0.0] * synth.seconds(0.42)
    first = synth.seconds(0.06)
    synth.mix_into(out, tone(square, frequency_of(83), synth.adsr(first, 0.002, 0.02, 0.8, 0.01)), 0)
    second = synth.seconds(0.36)
    synth.mix_into(out, tone(square, frequency_of(88), synth.exp_decay(second, 0.1)), first)
    return out


def beep(midi, length):
    n = synth.seconds(length)
    env = synth.adsr(n, 0.004, 0.05, 0.7, 0.04)
    return tone([1.0, 0.0, 0.18, 0.0, 0.06], frequency_of(midi), env)


def countdown():
    return beep(81, 0.16)


def last_countdown():
    # Higher and doubled, so the last seconds feel urgent without being harsh.
    out = [0.0] * synth.seconds(0.3)
    synth.mix_into(out, beep(86, 0.09), 0)
    synth.mix_into(out, beep(86, 0.12), synth.seconds(0.14))
    return out


def runaway():
    # The start signal: a long high beep over a rising whoosh.
    n = synth.seconds(0.6)
    out = beep(93, 0.5) + [0.0] * (n - synth.seconds(0.5))
    noise = synth.Noise(3)
    whoosh = synth.bandpass([noise.next() for _ in range(n)], lambda i: 600.0 + 5000.0 * i / n, q=3.0)
    env = synth.adsr(n, 0.25, 0.1, 0.8, 0.25)
    synth.mix_into(out, synth.multiply(whoosh, env), 0, 0.6)
    return out


def dead():
    # Time is up: three falling notes that end on a low, friendly "bwoop".
    out = [0.0] * synth.seconds(1.0)
    tri = [1.0, 0.0, 0.11, 0.0, 0.04]
    for start, midi, length in ((0.0, 79, 0.16), (0.17, 76, 0.16), (0.34, 72, 0.6)):
        n = synth.seconds(length)
        env = synth.adsr(n, 0.005, 0.08, 0.6, 0.12)
        synth.mix_into(out, tone(tri, frequency_of(midi), env), synth.seconds(start))
    tail = synth.seconds(0.45)
    wah = synth.multiply(synth.sweep(262.0, 180.0, tail), synth.exp_decay(tail, 0.18))
    synth.mix_into(out, wah, synth.seconds(0.5), 0.5)
    return out


def get_star():
    # A sparkling run up a C major arpeggio with bell tones that ring over each other.
    out = [0.0] * synth.seconds(0.8)
    for i, midi in enumerate((84, 88, 91, 96, 100, 103)):
        n = synth.seconds(0.45)
        env = synth.exp_decay(n, 0.12, attack=0.002)
        synth.mix_into(out, tone([1.0, 0.0, 0.3, 0.0, 0.0, 0.1], frequency_of(midi), env),
                       synth.seconds(0.05 * i), 0.8)
    return out


def jump():
    # A springy rise.
    n = synth.seconds(0.2)
    env = synth.adsr(n, 0.004, 0.05, 0.7, 0.08)
    return synth.multiply(synth.sweep(320.0, 980.0, n), env)


def speed_move():
    # A quick swish of noise sweeping up, for tiles pushed by the ring.
    n = synth.seconds(0.18)
    noise = synth.Noise(7)
    swish = synth.bandpass([noise.next() for _ in range(n)], lambda i: 900.0 + 4500.0 * i / n, q=2.5)
    return synth.multiply(swish, synth.adsr(n, 0.05, 0.03, 0.8, 0.08))


def runner():
    # The row runner dashing over the board: quick footsteps under a long whoosh.
    n = synth.seconds(0.7)
    noise = synth.Noise(11)
    whoosh = synth.bandpass([noise.next() for _ in range(n)], lambda i: 2500.0 - 1800.0 * i / n, q=2.0)
    out = synth.multiply(whoosh, synth.adsr(n, 0.08, 0.1, 0.7, 0.3))
    step = synth.seconds(0.05)
    for k in range(8):
        tap = synth.multiply(synth.sweep(520.0, 300.0, step), synth.exp_decay(step, 0.012, attack=0.001))
        synth.mix_into(out, tap, synth.seconds(0.08 * k), 0.7)
    return out


def bomb():
    # A boom: a falling low thump plus noise that darkens as it dies away.
    n = synth.seconds(0.9)
    thump = synth.multiply(synth.sweep(120.0, 35.0, n), synth.exp_decay(n, 0.16, attack=0.002))
    noise = synth.Noise(23)
    rumble = synth.lowpass([noise.next() for _ in range(n)], lambda i: 6000.0 * math.exp(-i / (0.12 * synth.RATE)) + 150.0)
    rumble = synth.multiply(rumble, synth.exp_decay(n, 0.22, attack=0.001))
    return [a + 1.6 * b for a, b in zip(thump, rumble)]


def thunder():
    # A sharp crackle that flickers, then a rolling rumble.
    n = synth.seconds(1.1)
    noise = synth.Noise(31)
    raw = [noise.next() for _ in range(n)]
    crack = synth.highpass(raw, 2000.0)
    flicker = [0.0] * n
    level = 1.0
    period = synth.seconds(0.018)
    for i in range(n):
        if i % period == 0:
            level = 0.25 + 0.75 * abs(noise.next())
        flicker[i] = level
    crack = synth.multiply(synth.multiply(crack, flicker), synth.exp_decay(n, 0.07, attack=0.001))
    rumble = synth.lowpass(synth.lowpass(raw, 300.0), 300.0)
    rumble = synth.multiply(rumble, synth.adsr(n, 0.05, 0.2, 0.6, 0.7))
    return [a + 6.0 * b for a, b in zip(crack, rumble)]


EFFECTS = {
    "button": button,
    "select": select,
    "coinp": coin,
    "countdown": countdown,
    "lastcountdown": last_countdown,
    "runaway": runaway,
    "dead": dead,
    "getstar": get_star,
    "jump02": jump,
    "speedmove": speed_move,
    "runner": runner,
    "bomb": bomb,
    "thunder": thunder,
}
for _n in range(1, DELETE_COUNT + 1):
    EFFECTS["delete%d" % _n] = (lambda n: lambda: delete_sound(n))(_n)
