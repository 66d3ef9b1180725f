#!/usr/bin/env python3
"""Draws the UI kit's sprites from signed-distance shapes: a PNG texture and a Sprite asset each,
under content/KUI/Sprites/.

Every picture is a stack of layers; a layer is a shape (a function giving the signed distance in
pixels from a point to its edge, negative inside) and a paint (a colour, or a colour by height
for a soft top-to-bottom shade). Edges are anti-aliased over one pixel. Sizes are chosen so that
the sprites stay sharp where the 1080 x 1920 layout shows them at their largest.

Panels, buttons and bar frames are 9-slice sprites: their rounded corners live in the `border`
and only the flat middle stretches. Run from anywhere: python3 tools/make_kui_sprites.py
"""
import math
import struct
import zlib

import contentjson as cj

GEN = "tools/make_kui_sprites.py"
OUT = "KUI/Sprites/"

# The kit's colours by name (the kit's colour enums name these).
COLORS = {
    "blue": (58, 150, 245), "green": (70, 200, 100), "pink": (246, 104, 170),
    "grey": (136, 148, 170), "orange": (255, 140, 56), "yellow": (255, 200, 40),
    "purple": (150, 100, 230), "red": (236, 76, 76), "white": (250, 250, 252),
    "dark": (44, 54, 80),
}
GOLD, GOLD_DARK = (255, 204, 48), (214, 140, 20)
INK = (48, 40, 56)  # outlines and faces' features


# --- Pixels ----------------------------------------------------------------------------------

def png(w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shade(c, k):
    return tuple(max(0, min(255, round(v * k))) for v in c)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def draw(w, h, layers):
    """layers: [(sdf(x, y), paint)], paint a colour (r, g, b[, a]) or f(x, y) -> colour. y grows
    downward in the picture. Layers are laid over each other in order."""
    out = bytearray(w * h * 4)
    for j in range(h):
        y = j + 0.5
        for i in range(w):
            x = i + 0.5
            r = g = b = a = 0.0
            for sdf, paint in layers:
                d = sdf(x, y)
                if d >= 0.5:
                    continue
                cov = 1.0 if d <= -0.5 else 0.5 - d
                c = paint(x, y) if callable(paint) else paint
                ca = (c[3] / 255.0 if len(c) > 3 else 1.0) * cov
                # "over", in straight alpha
                na = ca + a * (1 - ca)
                if na > 0:
                    r = (c[0] * ca + r * a * (1 - ca)) / na
                    g = (c[1] * ca + g * a * (1 - ca)) / na
                    b = (c[2] * ca + b * a * (1 - ca)) / na
                a = na
            k = (j * w + i) * 4
            out[k:k + 4] = bytes((round(r), round(g), round(b), round(a * 255)))
    return bytes(out)


def sprite(name, w, h, layers, border=None):
    cj.write_bytes(OUT + "Textures/" + name + ".png", png(w, h, draw(w, h, layers)))
    asset = {"type": "Sprite", "texture": OUT + "Textures/" + name}
    if border:
        asset["border"] = border  # left, bottom, right, top in pixels
    sprites[name] = asset


sprites = {}


# --- Shapes (signed distance, pixels) -----------------------------------------------------------

def rrect(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - (hw - r)
        qy = abs(y - cy) - (hh - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey or 1)))
        return math.hypot(px - ex * t, py - ey * t) - r
    return d


def polygon(pts, round_by=0.0):
    def d(x, y):
        best, inside = 1e9, False
        for k in range(len(pts)):
            (x0, y0), (x1, y1) = pts[k], pts[(k + 1) % len(pts)]
            ex, ey = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - x0 - t * ex, y - y0 - t * ey))
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * ex / ey:
                inside = not inside
        return (-best if inside else best) - round_by
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(f, by):
    return lambda x, y: f(x, y) - by


def shifted(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def arc(cx, cy, r, width, start, end):
    """A stroke along a circle from `start` to `end` degrees (0 = right, counter-clockwise as
    seen, y down), with round ends."""
    a0, a1 = math.radians(start), math.radians(end)

    def d(x, y):
        a = math.atan2(-(y - cy), x - cx)
        span = (a1 - a0) % (2 * math.pi)
        if (a - a0) % (2 * math.pi) <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(a0), cy - r * math.sin(a0)), (cx + r * math.cos(a1), cy - r * math.sin(a1))]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return d


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.pi / 2 + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / (y1 - y0))))


# --- Pieces of the kit -------------------------------------------------------------------------

def slab(w, h, r, color, lip, margin=2):
    """A soft rounded slab with a darker lip below, as the kit's panels and buttons are drawn:
    a shadow, the lip, the face with a light top edge."""
    cx, cy = w / 2, h / 2
    hw, hh = w / 2 - margin, h / 2 - margin
    top = rrect(cx, cy - lip / 2, hw, hh - lip / 2, r)
    whole = rrect(cx, cy, hw, hh, r)
    face = vertical(shade(color, 1.12), color, margin, margin + r)
    return [
        (shifted(whole, 0, 1.5), (0, 0, 0, 50)),
        (whole, shade(color, 0.72)),
        (top, face),
        (cut(top, shifted(grow(top, -3), 0, 3)), shade(color, 1.25) + (150,)),
    ]


def panels():
    for name in ("blue", "green", "pink", "grey", "orange", "yellow", "purple", "dark", "white"):
        c = COLORS[name]
        # Corner radii in reference pixels: popups round like a phone's cards (64), buttons
        # nearly as a pill at their usual 120-150 px height (56).
        sprite("panel_" + name, 192, 192, slab(192, 192, 64, c, 14), border=[72, 80, 72, 72])
        sprite("button_" + name, 160, 160, slab(160, 160, 56, c, 14), border=[62, 72, 62, 62])


def bars():
    # Frames: rounded (a pill) and squared (nearly square corners); fills of the same shapes.
    for kind, r in (("rounded", 30), ("squared", 8)):
        for name in ("grey", "blue", "dark"):
            c = COLORS[name]
            sprite("bar_frame_%s_%s" % (kind, name), 128, 64,
                   [(rrect(64, 32, 62, 30, r), shade(c, 0.75)),
                    (rrect(64, 30, 60, 26, max(r - 3, 4)), c)], border=[34, 30, 34, 30])
        for name in ("blue", "green", "grey", "pink", "yellow"):
            c = COLORS[name]
            w, h = 512, 48
            body = rrect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, min(r - 6, h / 2 - 2) if r > 10 else 6)
            gloss = rrect(w / 2, h * 0.32, w / 2 - 12, h * 0.12, 5)
            sprite("bar_fill_%s_%s" % (kind, name), w, h,
                   [(body, vertical(shade(c, 1.15), shade(c, 0.85), 2, h - 2)),
                    (gloss, (255, 255, 255, 90))])


def stars():
    pts = star_points(96, 102, 88, 40)
    base = polygon(pts, 6)
    inner = polygon(star_points(96, 102, 70, 30), 5)
    shine = polygon(star_points(82, 84, 26, 12), 3)
    sprite("star_gold", 192, 192, [
        (shifted(base, 0, 4), (120, 70, 0, 80)), (base, GOLD_DARK),
        (inner, vertical((255, 236, 120), GOLD, 20, 170)), (shine, (255, 255, 255, 170))])
    sprite("star_grey", 192, 192, [
        (base, (92, 102, 124)), (inner, vertical((176, 186, 204), (140, 150, 172), 20, 170))])
    # The grey row the gold stars land on: three sockets where the popup's three stars sit
    # (180 px stars 200 px apart, the middle one 20 px higher), at the gold star's scale.
    k = 192 / 180
    w, h = 640, 235
    centres = [(w / 2 + dx * k, h / 2 - dy * k + 6) for dx, dy in ((-200, -10), (0, 10), (200, -10))]

    def row(outer, inner_r, round_by):
        shapes = [polygon(star_points(cx, cy, outer, inner_r), round_by) for cx, cy in centres]
        # Each pixel is nearest to one socket; only that one's distance matters.
        return lambda x, y: shapes[min(range(3), key=lambda i: abs(x - centres[i][0]))](x, y)

    sprite("stars_row_grey", w, h, [
        (row(88, 40, 6), (92, 102, 124)),
        (row(70, 30, 5), vertical((176, 186, 204), (140, 150, 172), 20, h - 20))])


def face(name, mouth, eyes, extra=()):
    head = circle(128, 128, 118)
    layers = [(shifted(head, 0, 5), (140, 80, 0, 70)), (head, GOLD_DARK),
              (circle(128, 128, 110), vertical((255, 232, 110), GOLD, 20, 240)),
              (circle(100, 70, 34), (255, 255, 255, 70))]
    layers += [(e, INK) for e in eyes] + [(m, INK) for m in mouth] + list(extra)
    sprite(name, 256, 256, layers)


def faces():
    eyes = [circle(88, 108, 15), circle(168, 108, 15)]
    glint = [(circle(93, 102, 5), (255, 255, 255)), (circle(173, 102, 5), (255, 255, 255))]
    # Happy: a smile, a wide open grin with a tongue, star eyes.
    face("face_happy_0", [arc(128, 140, 58, 12, 200, 340)], eyes, glint)
    grin = cut(circle(128, 150, 62), rrect(128, 110, 90, 50, 4))
    face("face_happy_1", [grin], [arc(88, 112, 18, 10, 20, 160), arc(168, 112, 18, 10, 20, 160)],
         [(cut(circle(128, 196, 30), cut(circle(128, 150, 80), circle(128, 150, 62))), (236, 90, 110))])
    face("face_happy_2", [arc(128, 140, 58, 12, 200, 340)],
         [polygon(star_points(88, 106, 24, 10), 2), polygon(star_points(168, 106, 24, 10), 2)],
         [(circle(68, 160, 16), (255, 140, 120, 120)), (circle(188, 160, 16), (255, 140, 120, 120))])
    # Sad: a frown, a tear, dizzy crossed eyes.
    face("face_sad_0", [arc(128, 210, 50, 12, 40, 140)], eyes, glint)
    face("face_sad_1", [arc(128, 214, 46, 12, 40, 140)],
         [segment(70, 100, 104, 112, 7), segment(152, 112, 186, 100, 7),
          circle(88, 124, 12), circle(168, 124, 12)],
         [(union(circle(176, 170, 13), polygon([(176, 140), (165, 166), (187, 166)])), (90, 190, 255))])
    x = lambda cx: union(segment(cx - 16, 92, cx + 16, 124, 6), segment(cx - 16, 124, cx + 16, 92, 6))
    face("face_sad_2", [rrect(128, 184, 40, 9, 9)], [x(88), x(168)])


def coin():
    sprite("coin", 128, 128, [
        (shifted(circle(64, 64, 60), 0, 3), (120, 70, 0, 80)), (circle(64, 64, 60), GOLD_DARK),
        (circle(64, 64, 54), vertical((255, 230, 110), GOLD, 10, 118)),
        (ring(64, 64, 42, 5), shade(GOLD_DARK, 1.05)),
        (polygon(star_points(64, 66, 26, 11), 2), (255, 244, 190)),
        (circle(46, 40, 10), (255, 255, 255, 120))])


def dots():
    for name in ("blue", "grey", "pink", "purple", "green", "white"):
        c = COLORS[name]
        sprite("dot_" + name, 96, 96, [(circle(48, 50, 44), shade(c, 0.72)), (circle(48, 46, 40), c),
                                       (circle(36, 32, 10), (255, 255, 255, 120))])
    sprite("dot_empty", 96, 96, [(ring(48, 48, 40, 8), (255, 255, 255, 200))])


# --- Icons of the pause menu ---------------------------------------------------------------------

WHITE = (255, 255, 255)


def glyph_pause():
    return [(rrect(62, 80, 11, 34, 5), WHITE), (rrect(98, 80, 11, 34, 5), WHITE)]


def glyph_reload():
    return [(arc(80, 82, 34, 13, 120, 420), WHITE),
            (polygon([(82, 30), (108, 50), (80, 64)], 2), WHITE)]


def speaker():
    return union(rrect(58, 80, 14, 17, 3), polygon([(58, 80), (88, 50), (88, 110)], 2))


def glyph_sound(on):
    if on:
        return [(speaker(), WHITE), (arc(92, 80, 18, 8, -50, 50), WHITE),
                (arc(92, 80, 34, 8, -50, 50), WHITE)]
    return [(speaker(), WHITE), (segment(100, 64, 128, 96, 5), WHITE),
            (segment(100, 96, 128, 64, 5), WHITE)]


def glyph_vibration(on):
    phone = cut(rrect(80, 80, 20, 34, 6), rrect(80, 78, 13, 24, 2))
    layers = [(phone, WHITE), (circle(80, 108, 3.5), WHITE)]
    if on:
        for s in (-1, 1):
            layers += [(segment(80 + s * 34, 62, 80 + s * 40, 72, 3.5), WHITE),
                       (segment(80 + s * 40, 72, 80 + s * 34, 82, 3.5), WHITE),
                       (segment(80 + s * 34, 82, 80 + s * 40, 92, 3.5), WHITE)]
    else:
        layers += [(segment(48, 114, 112, 46, 6), COLORS["red"])]
    return layers


def icon(name, color, glyph, down):
    """A round button with a glyph; the pressed face sits lower, on a shorter lip."""
    lip = 4 if down else 10
    c = shade(color, 0.85) if down else color
    body = circle(80, 80 - lip / 2 + 4, 70)
    layers = [(shifted(circle(80, 84, 72), 0, 2), (0, 0, 0, 60)), (circle(80, 84, 72), shade(c, 0.7)),
              (body, vertical(shade(c, 1.15), c, 10, 150))]
    dy = 4 - lip / 2
    layers += [(shifted(f, 0, dy), p) for f, p in glyph]
    sprite(name, 160, 160, layers)


def pause_icons():
    for set_name in ("blue", "green", "pink", "grey"):
        c = COLORS[set_name]
        p = "pause_%s_" % set_name
        icon(p + "pause_up", c, glyph_pause(), False)
        icon(p + "pause_down", c, glyph_pause(), True)
        icon(p + "reload_up", c, glyph_reload(), False)
        icon(p + "reload_down", c, glyph_reload(), True)
        icon(p + "sound_on", c, glyph_sound(True), False)
        icon(p + "sound_off", shade(c, 0.7), glyph_sound(False), True)
        icon(p + "vibration_on", c, glyph_vibration(True), False)
        icon(p + "vibration_off", shade(c, 0.7), glyph_vibration(False), True)


# --- Banners, the hand, the joystick ----------------------------------------------------------------

def banners():
    """A ribbon with folded tails, for the praise lines (the words are a label on top)."""
    for name, face_c, edge in (("white_blue", COLORS["white"], COLORS["blue"]),
                               ("white_orange", COLORS["white"], COLORS["orange"]),
                               ("yellow", COLORS["yellow"], (214, 120, 20)),
                               ("red", COLORS["red"], (150, 30, 40))):
        w, h = 512, 176
        tail_l = polygon([(4, 60), (80, 60), (80, 150), (4, 150), (36, 105)])
        tail_r = polygon([(w - 4, 60), (w - 80, 60), (w - 80, 150), (w - 4, 150), (w - 36, 105)])
        fold_l = polygon([(60, 130), (96, 130), (96, 156)])
        fold_r = polygon([(w - 60, 130), (w - 96, 130), (w - 96, 156)])
        body = rrect(w / 2, 80, 196, 56, 14)
        sprite("banner_" + name, w, h, [
            (tail_l, shade(edge, 0.8)), (tail_r, shade(edge, 0.8)),
            (fold_l, shade(edge, 0.55)), (fold_r, shade(edge, 0.55)),
            (grow(body, 8), edge), (body, vertical(shade(face_c, 1.05), shade(face_c, 0.92), 24, 136))])


def hand():
    palm = rrect(128, 170, 52, 54, 30)
    index = segment(112, 150, 112, 40, 19)
    fingers = union(segment(142, 150, 142, 112, 17), segment(170, 156, 170, 124, 15))
    thumb = segment(82, 170, 60, 134, 16)
    shape = union(palm, index, fingers, thumb)
    sprite("hand", 256, 256, [
        (shifted(shape, 4, 6), (0, 0, 0, 60)), (grow(shape, 7), INK),
        (shape, vertical((255, 255, 255), (226, 232, 242), 30, 230)),
        (segment(142, 124, 142, 150, 1.5), (180, 188, 204)),
        (segment(170, 136, 170, 156, 1.5), (180, 188, 204)),
        (rrect(128, 226, 46, 10, 5), COLORS["blue"])])


def joystick():
    sprite("joystick_base", 256, 256, [
        (circle(128, 128, 124), (255, 255, 255, 46)), (ring(128, 128, 116, 8), (255, 255, 255, 150))])
    sprite("joystick_knob", 128, 128, [
        (shifted(circle(64, 64, 56), 0, 4), (0, 0, 0, 70)),
        (circle(64, 64, 56), vertical((255, 255, 255), (214, 222, 236), 8, 120)),
        (ring(64, 64, 40, 4), (190, 200, 220))])


def main():
    panels()
    bars()
    stars()
    faces()
    coin()
    dots()
    pause_icons()
    banners()
    hand()
    joystick()
    for name, asset in sprites.items():
        cj.write(OUT + name, asset, GEN)


if __name__ == "__main__":
    main()
