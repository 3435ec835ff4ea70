"""Reads a tune file (note lists, chords and drum steps) and renders it as one seamless loop.

File format, one statement per line; a word starting with "#" starts a comment:

    tempo 140                 beats per minute, 4 beats a bar
    form A B A C              the order in which sections play
    section A                 starts a section; "section default" holds patterns that every
                              section without its own line of that name uses
    chords | C | G | F G |    one chord symbol per bar, or two (each half a bar)
    lead   | e5 .5 g5 .5 c6 3 |   note tracks (lead, bell): pitch and length in beats; "r" rests
    bass   | R--RF-O-|        16 steps per bar over the chords: R root, 3 third, F fifth,
                              O octave, "-" holds, "." rests
    keys   | ..x-..x-..x-..x- |  16 steps per bar: x strikes the chord, "-" holds, "." rests
    kick, snare, hat, ohat | x...x...x...x... |   drum hits on 16 steps per bar

A track with fewer bars than its section repeats to fill it; every bar of a note track must add
up to exactly 4 beats. The whole form is rendered into one buffer whose length is a whole number
of bars; notes still sounding at the end wrap round onto the start, which is exactly what the
listener hears when the player loops the file, so the loop point has no step.
"""

import re

import synth

# "#" starts a comment only at the start of a word, since sharps are written "f#5".
COMMENT = re.compile(r"(^|\s)#.*")
BEATS_PER_BAR = 4
STEPS_PER_BAR = 16

NOTE_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}

CHORD_QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7),
}

# Instruments: harmonic amplitudes, envelope (attack, decay, sustain, release in seconds), the
# share of a written note that is held before the release, vibrato and mix gain.
INSTRUMENTS = {
    "lead": dict(harmonics=[1.0, 0.42, 0.3, 0.16, 0.12, 0.07, 0.05, 0.03], env=(0.01, 0.12, 0.65, 0.09),
                 gate=0.85, vibrato=(5.5, 0.12), gain=0.30),
    "bell": dict(harmonics=[1.0, 0.0, 0.25, 0.0, 0.0, 0.12], env=(0.003, 0.35, 0.15, 0.25),
                 gate=0.6, vibrato=(0.0, 0.0), gain=0.16),
    "bass": dict(harmonics=[1.0, 0.55, 0.22, 0.1, 0.05], env=(0.006, 0.18, 0.55, 0.05),
                 gate=0.9, vibrato=(0.0, 0.0), gain=0.42),
    "keys": dict(harmonics=[1.0, 0.3, 0.1, 0.04], env=(0.004, 0.25, 0.25, 0.08),
                 gate=0.9, vibrato=(0.0, 0.0), gain=0.075),
}

DRUM_GAINS = {"kick": 0.6, "snare": 0.34, "hat": 0.09, "ohat": 0.11}


def midi_of(name):
    """MIDI number of a note name such as "c4" (60), "f#5" or "bb3"."""
    name = name.lower()
    pitch = NOTE_STEPS[name[0]]
    rest = name[1:]
    while rest[:1] in ("#", "b") and not rest[:1].isdigit():
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


def frequency_of(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def parse_chord(symbol):
    """Root pitch class (0..11) and intervals of a chord symbol such as "F", "Am", "D7"."""
    root = NOTE_STEPS[symbol[0].lower()]
    quality = symbol[1:]
    if quality[:1] in ("#", "b"):
        root += 1 if quality[0] == "#" else -1
        quality = quality[1:]
    if quality not in CHORD_QUALITIES:
        raise ValueError("unknown chord " + symbol)
    return root % 12, CHORD_QUALITIES[quality]


class Tune:
    def __init__(self, path):
        self.path = path
        self.tempo = 120.0
        self.form = []
        self.sections = {}
        current = None
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, start=1):
                line = COMMENT.sub("", raw).strip()
                if not line:
                    continue
                word, _, rest = line.partition(" ")
                rest = rest.strip()
                where = "%s:%d" % (path, number)
                if word == "tempo":
                    self.tempo = float(rest)
                elif word == "form":
                    self.form = rest.split()
                elif word == "section":
                    current = self.sections.setdefault(rest, {})
                elif current is None:
                    raise ValueError(where + ": track outside a section")
                else:
                    bars = [b.split() for b in rest.strip("|").split("|")]
                    current.setdefault(word, []).extend(bars)
                    self._check(word, bars, where)
        for name in self.form:
            if name not in self.sections:
                raise ValueError("%s: form names unknown section %s" % (path, name))

    @staticmethod
    def _check(track, bars, where):
        for bar in bars:
            if track in ("lead", "bell"):
                if len(bar) % 2:
                    raise ValueError(where + ": notes come in pitch/length pairs")
                beats = sum(float(x) for x in bar[1::2])
                if abs(beats - BEATS_PER_BAR) > 1e-9:
                    raise ValueError("%s: bar %s holds %g beats" % (where, " ".join(bar), beats))
            elif track == "chords":
                if len(bar) not in (1, 2):
                    raise ValueError(where + ": one or two chords a bar")
                for c in bar:
                    parse_chord(c)
            else:
                if len(bar) != 1 or len(bar[0]) != STEPS_PER_BAR:
                    raise ValueError(where + ": %s bars have 16 steps" % track)

    def track(self, section, name):
        """The bars of a track in a section, falling back to the default section."""
        own = self.sections[section].get(name)
        if own is None:
            own = self.sections.get("default", {}).get(name)
        return own

    def section_bars(self, section):
        lengths = [len(v) for v in self.sections[section].values()]
        return max(lengths) if lengths else 0

    def bars(self):
        return sum(self.section_bars(s) for s in self.form)

    def seconds_per_beat(self):
        return 60.0 / self.tempo

    def sample_at(self, beat):
        return int(round(beat * self.seconds_per_beat() * synth.RATE))


class Renderer:
    def __init__(self, tune):
        self.tune = tune
        self.length = tune.sample_at(tune.bars() * BEATS_PER_BAR)
        self.out = [0.0] * self.length
        self.tables = {}
        self.noise = synth.Noise(0x5EED)
        self.drums = self._make_drums()

    def _table(self, instrument, midi):
        key = (instrument, midi)
        if key not in self.tables:
            voice = INSTRUMENTS[instrument]
            self.tables[key] = synth.Wavetable(voice["harmonics"], frequency_of(midi))
        return self.tables[key]

    def note(self, instrument, midi, start_beat, beats, gain=1.0):
        voice = INSTRUMENTS[instrument]
        attack, decay, sustain, release = voice["env"]
        held = beats * self.tune.seconds_per_beat() * voice["gate"]
        count = synth.seconds(held + release)
        wave = self._table(instrument, midi).render(frequency_of(midi), count, vibrato=voice["vibrato"])
        env = synth.adsr(count, attack, decay, sustain, release, hold=held)
        synth.mix_into(self.out, synth.multiply(wave, env), self.tune.sample_at(start_beat),
                       voice["gain"] * gain, wrap=True)

    def _make_drums(self):
        n = self.noise
        kick_len = synth.seconds(0.28)
        kick = synth.multiply(synth.sweep(160.0, 48.0, kick_len), synth.exp_decay(kick_len, 0.09))
        snare_len = synth.seconds(0.2)
        snare_noise = synth.highpass([n.next() for _ in range(snare_len)], 1200.0)
        snare_tone = synth.sweep(240.0, 170.0, snare_len)
        snare = [0.8 * a + 0.45 * b for a, b in zip(snare_noise, snare_tone)]
        snare = synth.multiply(snare, synth.exp_decay(snare_len, 0.05))
        hat_len = synth.seconds(0.06)
        hat = synth.highpass([n.next() for _ in range(hat_len)], 7000.0)
        hat = synth.multiply(hat, synth.exp_decay(hat_len, 0.015))
        ohat_len = synth.seconds(0.25)
        ohat = synth.highpass([n.next() for _ in range(ohat_len)], 6000.0)
        ohat = synth.multiply(ohat, synth.exp_decay(ohat_len, 0.07))
        return {"kick": kick, "snare": snare, "hat": hat, "ohat": ohat}

    @staticmethod
    def _repeat(bars, count):
        return [bars[i % len(bars)] for i in range(count)] if bars else []

    def render(self):
        tune = self.tune
        bar_start = 0
        for section in tune.form:
            count = tune.section_bars(section)
            chords = self._repeat(tune.track(section, "chords"), count)
            for name in ("lead", "bell"):
                self._render_notes(name, self._repeat(tune.track(section, name), count), bar_start)
            for name in ("bass", "keys"):
                steps = self._repeat(tune.track(section, name), count)
                if steps and not chords:
                    raise ValueError("%s: section %s has %s but no chords" % (tune.path, section, name))
                self._render_steps(name, steps, chords, bar_start)
            for name in DRUM_GAINS:
                for i, bar in enumerate(self._repeat(tune.track(section, name), count)):
                    for step, c in enumerate(bar[0]):
                        if c == "x":
                            beat = (bar_start + i) * BEATS_PER_BAR + step / 4.0
                            synth.mix_into(self.out, self.drums[name], tune.sample_at(beat),
                                           DRUM_GAINS[name], wrap=True)
            bar_start += count
        return self.out

    def _render_notes(self, instrument, bars, bar_start):
        for i, bar in enumerate(bars):
            beat = (bar_start + i) * BEATS_PER_BAR
            for pitch, length in zip(bar[0::2], bar[1::2]):
                length = float(length)
                if pitch != "r":
                    self.note(instrument, midi_of(pitch), beat, length)
                beat += length

    def _render_steps(self, instrument, bars, chords, bar_start):
        for i, bar in enumerate(bars):
            steps = bar[0]
            chord_bar = chords[i]
            step = 0
            while step < STEPS_PER_BAR:
                c = steps[step]
                if c in "-.":
                    step += 1
                    continue
                length = 1
                while step + length < STEPS_PER_BAR and steps[step + length] == "-":
                    length += 1
                half = 0 if len(chord_bar) == 1 or step < STEPS_PER_BAR // 2 else 1
                root, intervals = parse_chord(chord_bar[half])
                beat = (bar_start + i) * BEATS_PER_BAR + step / 4.0
                for midi in self._voice(instrument, c, root, intervals):
                    self.note(instrument, midi, beat, length / 4.0)
                step += length

    @staticmethod
    def _voice(instrument, symbol, root, intervals):
        if instrument == "bass":
            # Roots sit between C2 and B2: low enough to carry, high enough for small speakers.
            base = 36 + root
            offset = {"R": 0, "3": intervals[1], "F": 7, "O": 12}[symbol]
            return [base + offset]
        # Close chord voicing with every tone between G3 and F#4.
        return [55 + (root + iv - 7) % 12 for iv in intervals]


def render(path):
    return Renderer(Tune(path)).render()
