#!/usr/bin/env python3
"""Synthesises the game's sounds into content/KUI/Sounds/ (16-bit mono WAV) and writes the sound
set that names them by tag (content/KUI/Sounds/KUISounds.json).

Each effect is a few voices: an oscillator (sine, triangle, a soft square, FM bell or noise)
with a pitch glide, an attack-decay-sustain-release envelope and a one-pole low-pass filter, so
the sounds are round rather than buzzy. Sounds a player hears over and over (coins, buttons, tiles laid)
come in two or three variants that the sound manager picks from at random. The music is a short
loop (bass, chords, a plucked melody and a soft hat) that plays under the lobby and the race.
Everything is computed from fixed numbers, so the files are the same on every machine.
Run from anywhere: python3 tools/make_kui_sounds.py
"""
import math
import os
import struct
import wave

import contentjson as cj

GEN = "tools/make_kui_sounds.py"
RATE = 22050  # samples per second
DIR = "KUI/Sounds/"


class Noise:
    """A fixed white-noise sequence (linear congruential), -1 to 1."""

    def __init__(self, seed):
        self.s = seed

    def __call__(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x3FFFFFFF - 1.0


def voice(freq, length, start=0.0, vol=0.5, shape="sine", attack=0.004, decay=0.08,
          sustain=0.5, release=0.06, glide=1.0, cutoff=6000.0, fm=0.0, seed=1):
    """One note: frequency glides from `freq` to `freq * glide` over its length."""
    return dict(freq=freq, length=length, start=start, vol=vol, shape=shape, attack=attack,
                decay=decay, sustain=sustain, release=release, glide=glide, cutoff=cutoff,
                fm=fm, seed=seed)


def envelope(t, v):
    a, d, s, r, n = v["attack"], v["decay"], v["sustain"], v["release"], v["length"]
    if t < a:
        e = t / a
    elif t < a + d:
        e = 1.0 - (1.0 - s) * (t - a) / d
    else:
        e = s
    if t > n - r:
        e *= max(0.0, (n - t) / r)
    return e


def render_voice(v, out):
    n = int(v["length"] * RATE)
    first = int(v["start"] * RATE)
    phase, lp = 0.0, 0.0
    alpha = 1.0 - math.exp(-2 * math.pi * v["cutoff"] / RATE)
    noise = Noise(v["seed"])
    for i in range(n):
        t = i / RATE
        f = v["freq"] * (v["glide"] ** (t / v["length"]))
        phase += 2 * math.pi * f / RATE
        shape = v["shape"]
        if shape == "sine":
            x = math.sin(phase)
        elif shape == "triangle":
            x = 2 / math.pi * math.asin(math.sin(phase))
        elif shape == "square":  # softened: the filter rounds its edges
            x = 0.6 if math.sin(phase) >= 0 else -0.6
        elif shape == "bell":  # FM: a bright strike that mellows
            x = math.sin(phase + v["fm"] * math.exp(-6 * t) * math.sin(3.5 * phase))
        else:
            x = noise()
        lp += alpha * (x - lp)
        k = first + i
        if k < len(out):
            out[k] += v["vol"] * envelope(t, v) * lp


def render(voices, tail=0.02, length=None):
    end = length or max(v["start"] + v["length"] for v in voices) + tail
    out = [0.0] * int(end * RATE)
    for v in voices:
        render_voice(v, out)
    return out


def write_wav(name, samples, peak=0.85):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top if top > peak else 1.0
    data = [max(-32767, min(32767, int(32767 * s * scale))) for s in samples]
    path = os.path.join(cj.ROOT, DIR + name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(data), *data))
    return DIR + name + ".wav"


def note(n):
    """Frequency of a note n semitones from A4 (440 Hz)."""
    return 440.0 * 2 ** (n / 12)


# --- Effects ------------------------------------------------------------------------------------

def coin_plus(k):
    base = [0, 2, 4][k]  # three pitches of the same two-note chime
    return render([voice(note(base + 14), 0.09, vol=0.45, shape="bell", fm=1.6, decay=0.05, sustain=0.4),
                   voice(note(base + 19), 0.32, start=0.06, vol=0.5, shape="bell", fm=1.8, decay=0.12,
                         sustain=0.3, release=0.2)])


def coin_minus(k):
    base = [0, -2][k]
    return render([voice(note(base + 19), 0.08, vol=0.4, shape="bell", fm=1.2),
                   voice(note(base + 12), 0.26, start=0.06, vol=0.45, shape="bell", fm=1.0,
                         decay=0.1, sustain=0.3, release=0.15, glide=0.94)])


def bt_big(k):
    f = [note(-5), note(-3), note(-7)][k]
    return render([voice(f, 0.16, vol=0.6, shape="sine", glide=1.5, decay=0.06, sustain=0.2,
                         release=0.08),
                   voice(f * 2, 0.08, vol=0.2, shape="triangle", decay=0.03, sustain=0.1),
                   voice(3000, 0.02, vol=0.15, shape="noise", cutoff=2500, decay=0.01, sustain=0.0,
                         release=0.005, seed=7 + k)])


def bt_small(k):
    f = [note(15), note(17), note(12)][k]
    return render([voice(f, 0.06, vol=0.5, shape="triangle", glide=1.25, decay=0.03, sustain=0.2,
                         release=0.03, cutoff=5000)])


def tile(k):
    # A tile set down on the water: a short wooden knock over a soft plop. The runner lays
    # several a second, so it is brief, quiet and comes in three pitches.
    f = [note(-12), note(-10), note(-14)][k]
    return render([voice(f * 2.2, 0.05, vol=0.45, shape="triangle", glide=0.7, decay=0.02,
                         sustain=0.15, release=0.02, cutoff=2400),
                   voice(f, 0.11, start=0.005, vol=0.5, shape="sine", glide=0.55, decay=0.05,
                         sustain=0.3, release=0.05),
                   voice(2000, 0.03, vol=0.12, shape="noise", cutoff=1800, decay=0.01,
                         sustain=0.0, release=0.01, seed=31 + k)])


def win():
    # A bright rising arpeggio and a held major chord with a sparkle on top.
    v = []
    for i, n in enumerate([0, 4, 7, 12]):
        v.append(voice(note(n + 3), 0.18, start=0.1 * i, vol=0.45, shape="bell", fm=1.4,
                       decay=0.1, sustain=0.4, release=0.08))
    for n in (3, 7, 10, 15):
        v.append(voice(note(n), 0.9, start=0.42, vol=0.22, shape="triangle", attack=0.02,
                       decay=0.2, sustain=0.6, release=0.45, cutoff=3000))
    for i in range(6):
        v.append(voice(note(27 + 2 * (i % 3)), 0.12, start=0.5 + 0.09 * i, vol=0.15,
                       shape="bell", fm=2.0, decay=0.06, sustain=0.2, release=0.05))
    return render(v)


def lost():
    # A falling "wah-wah-wah-waah" on a muted horn.
    v = []
    for i, (n, length) in enumerate([(-2, 0.28), (-3, 0.28), (-4, 0.28), (-5, 0.8)]):
        v.append(voice(note(n), length, start=0.3 * i, vol=0.55, shape="square", attack=0.03,
                       decay=0.1, sustain=0.7, release=0.12, cutoff=900,
                       glide=0.92 if i == 3 else 1.0))
    return render(v)


def test_tone(n):
    return render([voice(note(n), 0.4, vol=0.5, shape="bell", fm=1.0, decay=0.2, sustain=0.3,
                         release=0.15)])


# --- Music --------------------------------------------------------------------------------------

BPM = 112
BEAT = 60.0 / BPM
BARS = 4  # a loop of four bars of four beats
CHORDS = [(0, 4, 7), (-3, 0, 4), (-7, -3, 0), (-5, -1, 2)]  # C, Am, F, G around C5 = 3
MELODY = [  # (beat, semitones from C5, beats)
    (0, 7, 1), (1, 9, 0.5), (1.5, 7, 0.5), (2, 4, 1), (3, 2, 1),
    (4, 4, 1), (5, 7, 1), (6, 9, 1.5), (7.5, 7, 0.5),
    (8, 5, 1), (9, 4, 0.5), (9.5, 2, 0.5), (10, 0, 1), (11, 2, 1),
    (12, 4, 1), (13, 2, 1), (14, -1, 1), (15, 2, 1)]


def music():
    c5 = 3  # semitones from A4
    v = []
    for bar, chord in enumerate(CHORDS):
        t0 = bar * 4 * BEAT
        root = chord[0]
        for beat in range(4):  # bass on every beat, an octave jump on the off-beats
            v.append(voice(note(c5 + root - 24 + (12 if beat % 2 else 0)), BEAT * 0.9,
                           start=t0 + beat * BEAT, vol=0.35, shape="triangle", decay=0.15,
                           sustain=0.5, release=0.08, cutoff=700))
        for beat in (1, 3):  # off-beat chord stabs
            for n in chord:
                v.append(voice(note(c5 + n - 12), BEAT * 0.45, start=t0 + beat * BEAT + BEAT * 0.5,
                               vol=0.09, shape="square", decay=0.1, sustain=0.3, release=0.05,
                               cutoff=1800))
        for h in range(8):  # a soft hat on every eighth
            v.append(voice(8000, 0.04, start=t0 + h * BEAT / 2, vol=0.05 if h % 2 else 0.08,
                           shape="noise", cutoff=7000, decay=0.02, sustain=0.0, release=0.01,
                           seed=100 + bar * 8 + h))
    for beat, n, beats in MELODY:
        v.append(voice(note(c5 + n), beats * BEAT * 0.95, start=beat * BEAT, vol=0.22,
                       shape="bell", fm=1.1, decay=0.15, sustain=0.35, release=0.1))
    length = BARS * 4 * BEAT
    out = render(v, length=length)
    # Notes that ring past the end of the loop come back at its start, so the seam is seamless.
    spill = render(v, length=length + 1.0)[len(out):]
    for i, s in enumerate(spill):
        out[i] += s
    return out


def main():
    tags = {
        "coin+": [write_wav("coin_plus_%d" % (k + 1), coin_plus(k)) for k in range(3)],
        "coin-": [write_wav("coin_minus_%d" % (k + 1), coin_minus(k)) for k in range(2)],
        "win": [write_wav("win", win())],
        "lost": [write_wav("lost", lost())],
        "BT_big": [write_wav("bt_big_%d" % (k + 1), bt_big(k)) for k in range(3)],
        "BT_small": [write_wav("bt_small_%d" % (k + 1), bt_small(k)) for k in range(3)],
        "tile": [write_wav("tile_%d" % (k + 1), tile(k), peak=0.5) for k in range(3)],
        "Sound1": [write_wav("sound1", test_tone(0))],
        "Sound2": [write_wav("sound2", test_tone(7))],
    }
    # The music is quieter than the effects over it.
    write_wav("music_loop", music(), peak=0.35)
    cj.write(DIR + "KUISounds", {"type": "SoundSet", "soundsElements": [
        {"tag": t, "clips": clips} for t, clips in tags.items()]}, GEN)


if __name__ == "__main__":
    main()
