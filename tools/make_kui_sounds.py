#!/usr/bin/env python3
"""Synthesises the UI kit's sound effects into content/KUI/Sounds/ as 16-bit mono WAV files.

Each sound is a short recipe of tones (frequency in Hz, start and length in seconds) with a quick
attack and an exponential decay, so the files are small and the same on every machine. Run it
again after changing a recipe: python3 tools/make_kui_sounds.py
"""
import math
import os
import struct
import wave

RATE = 22050  # samples per second

# name -> list of (frequency Hz, start s, length s, volume 0-1, wave shape)
RECIPES = {
    # two rising blips: a coin picked up
    "coin_plus": [(988, 0.00, 0.08, 0.5, "square"), (1319, 0.07, 0.20, 0.5, "square")],
    # two falling blips: a coin spent
    "coin_minus": [(1319, 0.00, 0.08, 0.5, "square"), (784, 0.07, 0.20, 0.5, "square")],
    # a rising major arpeggio: level won
    "win": [(523, 0.00, 0.15, 0.5, "triangle"), (659, 0.12, 0.15, 0.5, "triangle"),
            (784, 0.24, 0.15, 0.5, "triangle"), (1047, 0.36, 0.45, 0.55, "triangle")],
    # a falling minor line: level lost
    "lost": [(392, 0.00, 0.20, 0.5, "triangle"), (311, 0.18, 0.20, 0.5, "triangle"),
             (262, 0.36, 0.50, 0.5, "triangle")],
    # a round, low click for the big buttons
    "bt_big": [(440, 0.00, 0.12, 0.6, "sine"), (660, 0.00, 0.08, 0.3, "sine")],
    # a short, high tick for the small buttons
    "bt_small": [(1200, 0.00, 0.05, 0.45, "sine")],
    # two test tones
    "sound1": [(440, 0.00, 0.40, 0.5, "sine")],
    "sound2": [(660, 0.00, 0.40, 0.5, "sine")],
}


def shape(kind, phase):
    if kind == "square":
        return 1.0 if math.sin(phase) >= 0 else -1.0
    if kind == "triangle":
        return 2.0 / math.pi * math.asin(math.sin(phase))
    return math.sin(phase)


def render(tones):
    end = max(start + length for _, start, length, _, _ in tones)
    samples = [0.0] * int(end * RATE + 0.5)
    for freq, start, length, volume, kind in tones:
        first = int(start * RATE)
        count = int(length * RATE)
        for i in range(count):
            t = i / RATE
            attack = min(1.0, t / 0.005)  # 5 ms attack keeps the start click-free
            decay = math.exp(-4.0 * t / length)
            tail = min(1.0, (count - i) / (0.005 * RATE))  # 5 ms release at the end
            s = volume * attack * decay * tail * shape(kind, 2 * math.pi * freq * t)
            if first + i < len(samples):
                samples[first + i] += s
    peak = max(1.0, max(abs(s) for s in samples))
    return [int(32767 * 0.9 * s / peak) for s in samples]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "KUI",
                        "Sounds")
    os.makedirs(root, exist_ok=True)
    for name, tones in RECIPES.items():
        data = render(tones)
        with wave.open(os.path.join(root, name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(struct.pack("<%dh" % len(data), *data))
        print("wrote", name + ".wav", len(data), "samples")


if __name__ == "__main__":
    main()
