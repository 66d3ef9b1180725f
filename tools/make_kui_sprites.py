#!/usr/bin/env python3
"""Writes the UI kit's simple sprites: a PNG texture and a Sprite asset for each.

Shapes are drawn with anti-aliased edges from signed distances, so they read well at any size.
Run from the repository root; writes content/KUI/Sprites/.
"""
import json
import math
import os
import struct
import zlib

OUT = "content/KUI/Sprites"
SIZE = 128

# Popup and button colours, in the kit's colour order; readable on the water blue.
PALETTE = [
    (76, 196, 108),   # green
    (66, 148, 236),   # blue
    (240, 112, 168),  # pink
    (252, 196, 56),   # yellow
    (156, 104, 228),  # purple
    (236, 92, 72),    # red
]


def png(path, pixels, w, h):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def render(distance, color, outline=(255, 255, 255), border=4.0):
    """distance(x, y) < 0 inside; a white border of `border` pixels inside the edge."""
    px = []
    for j in range(SIZE):
        for i in range(SIZE):
            d = distance(i + 0.5, j + 0.5)
            a = max(0.0, min(1.0, 0.5 - d))
            t = max(0.0, min(1.0, 0.5 - (d + border)))
            c = [round(outline[k] + (color[k] - outline[k]) * t) for k in range(3)]
            px += c + [round(255 * a)]
    return px


def rounded_rect(margin, radius):
    half = SIZE / 2 - margin

    def d(x, y):
        qx = abs(x - SIZE / 2) - (half - radius)
        qy = abs(y - SIZE / 2) - (half - radius)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def circle(radius):
    return lambda x, y: math.hypot(x - SIZE / 2, y - SIZE / 2) - radius


def star(outer, inner):
    pts = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.pi / 2 + k * math.pi / 5
        pts.append((SIZE / 2 + r * math.cos(a), SIZE / 2 - r * math.sin(a)))

    def d(x, y):
        # Distance to the polygon edge, negative inside (even-odd rule).
        best, inside = 1e9, False
        for k in range(len(pts)):
            (x0, y0), (x1, y1) = pts[k], pts[(k + 1) % len(pts)]
            ex, ey = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - x0 - t * ex, y - y0 - t * ey))
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def face(mood):
    """A round face: 0 sad, 1 neutral, 2 happy."""
    head = circle(SIZE / 2 - 6)
    eye_l, eye_r = (SIZE * 0.36, SIZE * 0.4), (SIZE * 0.64, SIZE * 0.4)
    curve = (-1, 0, 1)[mood]

    def d(x, y):
        dh = head(x, y)
        de = min(math.hypot(x - eye_l[0], y - eye_l[1]), math.hypot(x - eye_r[0], y - eye_r[1])) - 7
        mx = (x - SIZE / 2) / (SIZE * 0.22)
        my = SIZE * 0.66 + curve * SIZE * 0.08 * (1 - mx * mx) if abs(mx) <= 1 else 1e9
        dm = abs(y - my) - 4 if abs(mx) <= 1 else 1e9
        return max(dh, -min(de, dm))  # eyes and mouth cut out of the head
    return d


def write(name, distance, color, border=4.0):
    png(os.path.join(OUT, "Textures", name + ".png"), render(distance, color, border=border),
        SIZE, SIZE)
    asset = {"type": "Sprite", "texture": "KUI/Sprites/Textures/" + name}
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(asset, f, indent=2)
        f.write("\n")


def main():
    os.makedirs(os.path.join(OUT, "Textures"), exist_ok=True)
    write("star", star(58, 24), (252, 204, 48))
    write("star_base", star(58, 24), (96, 104, 128))
    for k, c in enumerate(PALETTE):
        write("button_%d" % k, rounded_rect(8, 22), c)
        write("panel_%d" % k, rounded_rect(2, 18), c, border=6.0)
        write("bar_%d" % k, rounded_rect(30, 30), c, border=3.0)
    for mood in range(3):
        write("face_%d" % mood, face(mood), (252, 204, 48), border=0.0)
    write("dot_on", circle(40), (252, 252, 252), border=0.0)
    write("dot_off", circle(40), (96, 104, 128), border=0.0)
    write("hand", circle(36), (255, 236, 214), border=5.0)


if __name__ == "__main__":
    main()
