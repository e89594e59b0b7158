#!/usr/bin/env python3
"""Renders the game's sound effects from synthesis recipes to 16-bit mono 44100 Hz WAV.

  make_sounds.py OUTDIR RECIPE.sfx...

A recipe holds "length SECONDS", "peak LEVEL" (the loudest sample, 0..1),
optionally "drive AMOUNT" (soft saturation that lifts quiet detail, 0 = off) and
any number of "layer KIND key=value..." lines that are mixed together:

  kinds      sine triangle square saw noise  - one oscillator
             notes seq=NOTE:SECONDS,...      - a short tune of that oscillator (wave=...)
             claps rate=PER_SECOND           - a crowd clapping
  amp=A                  level of the layer
  start=S                when the layer begins (seconds)
  freq=A or freq=A:B     pitch in Hz, gliding exponentially from A to B over glide=S
  attack=S decay=S       linear rise, then exponential fall with time constant decay
  hold=S release=S       stay at full level for hold, then fade out over release
  lowpass=A[:B] highpass=A[:B] bandpass=A[:B]  filter cut-off in Hz, gliding like freq
  q=Q                    filter resonance (0.7 plain)
  vibrato=RATE:SEMITONES pitch wobble
  seed=N                 noise and clap timing
Every layer is cut at the recipe's length; the last 5 ms fade to silence.
"""
import math
import os
import random
import re
import struct
import sys
import wave

RATE = 44100
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(name):
    base = NOTE_NAMES[name[0].upper()]
    rest = name[1:]
    if rest.startswith("#"):
        base, rest = base + 1, rest[1:]
    elif rest.startswith("b"):
        base, rest = base - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + base
    return 440.0 * 2 ** ((midi - 69) / 12)


def glide(spec, default):
    if spec is None:
        return default, default
    parts = spec.split(":")
    a = float(parts[0])
    return a, float(parts[1]) if len(parts) > 1 else a


class Filter:
    """Zero-delay-feedback state-variable filter (stable at any cut-off below Nyquist)."""

    def __init__(self, mode, q):
        self.mode, self.k = mode, 1.0 / q
        self.ic1 = self.ic2 = 0.0

    def run(self, x, cutoff):
        g = math.tan(math.pi * min(cutoff, RATE * 0.45) / RATE)
        a1 = 1.0 / (1.0 + g * (g + self.k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - self.ic2
        v1 = a1 * self.ic1 + a2 * v3
        v2 = self.ic2 + a2 * self.ic1 + a3 * v3
        self.ic1 = 2 * v1 - self.ic1
        self.ic2 = 2 * v2 - self.ic2
        if self.mode == "lowpass":
            return v2
        if self.mode == "bandpass":
            return v1 * self.k
        return x - self.k * v1 - v2


def envelope(t, o):
    attack = float(o.get("attack", 0.002))
    if t < attack:
        return t / attack
    t -= attack
    level = 1.0
    if "decay" in o:
        level = math.exp(-t / float(o["decay"]))
    hold = float(o.get("hold", 1e9))
    if t > hold:
        release = float(o.get("release", 0.05))
        level *= max(0.0, 1.0 - (t - hold) / release)
    return level


def oscillator(kind, phase, rng):
    if kind == "sine":
        return math.sin(2 * math.pi * phase)
    if kind == "triangle":
        return 4 * abs(phase - 0.5) - 1
    if kind == "square":
        return 1.0 if phase < 0.5 else -1.0
    if kind == "saw":
        return 2 * phase - 1
    return rng.uniform(-1, 1)


def render_tone(kind, o, n, seed):
    rng = random.Random(seed)
    f0, f1 = glide(o.get("freq"), 440.0)
    glide_time = float(o.get("glide", n / RATE))
    vib_rate, vib_depth = glide(o.get("vibrato"), 0.0)
    filters = [(Filter(m, float(o.get("q", 0.7))), glide(o[m], 0)) for m in ("lowpass", "highpass", "bandpass") if m in o]
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        p = min(1.0, t / glide_time) if glide_time > 0 else 1.0
        f = f0 * (f1 / f0) ** p
        if vib_depth:
            f *= 2 ** (vib_depth * math.sin(2 * math.pi * vib_rate * t) / 12)
        phase = (phase + f / RATE) % 1.0
        x = oscillator(kind, phase, rng)
        for flt, (c0, c1) in filters:
            x = flt.run(x, c0 * (c1 / c0) ** p)
        out[i] = x * envelope(t, o)
    return out


def render_claps(o, n, seed):
    """Many hands: short bursts of band-passed noise at random times, each hand its own pitch."""
    rng = random.Random(seed)
    out = [0.0] * n
    rate = float(o.get("rate", 20))
    duration = n / RATE
    t = 0.0
    while True:
        t += rng.expovariate(rate)
        if t >= duration:
            break
        centre = rng.uniform(900, 2600)
        flt = Filter("bandpass", 1.6)
        level = rng.uniform(0.4, 1.0)
        start = int(t * RATE)
        for j in range(min(int(0.03 * RATE), n - start)):
            x = flt.run(rng.uniform(-1, 1), centre) * math.exp(-j / (0.006 * RATE)) * level
            out[start + j] += x
    # The crowd swells in, holds, and thins out.
    for i in range(n):
        out[i] *= envelope(i / RATE, o)
    return out


def render_layer(words, total, number):
    kind, o = words[0], dict(w.split("=", 1) for w in words[1:])
    start = int(float(o.get("start", 0)) * RATE)
    n = max(0, total - start)
    seed = int(o.get("seed", number))
    if kind == "claps":
        samples = render_claps(o, n, seed)
    elif kind == "notes":
        samples = [0.0] * n
        pos = 0
        for item in o["seq"].split(","):
            name, seconds = item.split(":")
            length = int(float(seconds) * RATE)
            tone = dict(o, freq=str(note_hz(name)))
            # each note rings on past its slot; the next simply adds on top
            ring = min(n - pos, length + int(float(o.get("ring", 0.2)) * RATE))
            if ring <= 0:
                break
            for i, x in enumerate(render_tone(o.get("wave", "square"), tone, ring, seed)):
                samples[pos + i] += x
            pos += length
    else:
        samples = render_tone(kind, o, n, seed)
    amp = float(o.get("amp", 1.0))
    return start, [x * amp for x in samples]


def render(path):
    length, peak, drive, layers = 1.0, 0.8, 0.0, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = re.split(r"(?:^|\s)#", line)[0].split()  # '#' also sharpens notes: F#4
            if not words:
                continue
            if words[0] == "length":
                length = float(words[1])
            elif words[0] == "peak":
                peak = float(words[1])
            elif words[0] == "drive":
                drive = float(words[1])
            elif words[0] == "layer":
                layers.append(words[1:])
            else:
                raise SystemExit(f"{path}: unknown line {line.strip()!r}")
    total = int(length * RATE)
    mix = [0.0] * total
    for number, words in enumerate(layers, 1):
        start, samples = render_layer(words, total, number)
        for i, x in enumerate(samples):
            mix[start + i] += x
    fade = int(0.005 * RATE)
    for i in range(fade):
        mix[total - 1 - i] *= i / fade
    loudest = max(abs(x) for x in mix) or 1.0
    if drive > 0:
        mix = [math.tanh(drive * x / loudest) for x in mix]
        loudest = max(abs(x) for x in mix) or 1.0
    return [x * peak / loudest for x in mix]


def write_wav(samples, path):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767))) for x in samples))


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    os.makedirs(argv[1], exist_ok=True)
    for path in argv[2:]:
        name = os.path.splitext(os.path.basename(path))[0]
        write_wav(render(path), os.path.join(argv[1], name + ".wav"))


if __name__ == "__main__":
    main(sys.argv)
