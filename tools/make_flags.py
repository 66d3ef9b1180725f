#!/usr/bin/env python3
"""Writes the small invented flags shown over the runners (content/flags/flag_NN.png).

Each flag is 48 x 32 pixels: stripes, a band or a disc in a few colours. They belong to no real
country or organisation. Run from anywhere: tools/make_flags.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "flags")
W, H = 48, 32


def hexrgb(s):
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def horizontal(colours):
    return lambda x, y: colours[y * len(colours) // H]


def vertical(colours):
    return lambda x, y: colours[x * len(colours) // W]


def disc(field, dot):
    return lambda x, y: dot if (x - W / 2) ** 2 + (y - H / 2) ** 2 < 81 else field


def band(field, stripe):
    return lambda x, y: stripe if abs((x - y * W / H)) < 6 else field


def cross(field, bar):
    return lambda x, y: bar if abs(x - 16) < 4 or abs(y - H / 2) < 4 else field


FLAGS = [
    horizontal(["2E86DE", "F5F6FA", "2E86DE"]),
    vertical(["10AC84", "F5F6FA", "EE5253"]),
    disc("222F3E", "FECA57"),
    band("5F27CD", "FF9FF3"),
    cross("01A3A4", "F5F6FA"),
    horizontal(["FF6B6B", "FECA57", "1DD1A1", "54A0FF"]),
    vertical(["341F97", "FECA57"]),
    disc("EE5253", "F5F6FA"),
    band("0ABDE3", "222F3E"),
    cross("FF9F43", "222F3E"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, f in enumerate(FLAGS, start=1):
        pixels = [[hexrgb(f(x, y)) for x in range(W)] for y in range(H)]
        png(os.path.join(OUT, "flag_%02d.png" % i), pixels)


if __name__ == "__main__":
    main()
