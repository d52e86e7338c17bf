#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the pictures of the main window and writes them as Windows bitmaps.

Standard library only. Shapes are inside-tests on real coordinates (pixel
(x, y) covers [x, x+1) x [y, y+1)); a fill counts 4 x 4 samples per pixel.
Glyph backgrounds are one plain colour that the buttons leave out, so any
shape laid straight on a glyph background is drawn with hard edges (no
blended fringe), and only what lies on the subject is anti-aliased.

Usage: draw_pictures.py [output folder]   (default: resources/pictures)
The output is byte-for-byte the same on every run.
"""

import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis

# ---------------------------------------------------------------- shapes


class Shape:
    def contains(self, x, y):
        raise NotImplementedError

    def bbox(self):
        raise NotImplementedError

    def __or__(self, other):
        return Union(self, other)

    def __and__(self, other):
        return Inter(self, other)

    def __sub__(self, other):
        return Diff(self, other)


class Union(Shape):
    def __init__(self, *parts):
        self.parts = parts

    def contains(self, x, y):
        return any(p.contains(x, y) for p in self.parts)

    def bbox(self):
        boxes = [p.bbox() for p in self.parts]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))


class Inter(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def contains(self, x, y):
        return self.a.contains(x, y) and self.b.contains(x, y)

    def bbox(self):
        a, b = self.a.bbox(), self.b.bbox()
        return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class Diff(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def contains(self, x, y):
        return self.a.contains(x, y) and not self.b.contains(x, y)

    def bbox(self):
        return self.a.bbox()


_RING = [(math.cos(k * math.pi / 4), math.sin(k * math.pi / 4)) for k in range(8)]


class Dilate(Shape):
    """The shape grown by r (eight-direction approximation)."""

    def __init__(self, s, r):
        self.s, self.r = s, r

    def contains(self, x, y):
        s, r = self.s, self.r
        return s.contains(x, y) or any(s.contains(x + dx * r, y + dy * r) for dx, dy in _RING)

    def bbox(self):
        b = self.s.bbox()
        return (b[0] - self.r, b[1] - self.r, b[2] + self.r, b[3] + self.r)


class Erode(Shape):
    """The shape shrunk by r (eight-direction approximation)."""

    def __init__(self, s, r):
        self.s, self.r = s, r

    def contains(self, x, y):
        s, r = self.s, self.r
        return s.contains(x, y) and all(s.contains(x + dx * r, y + dy * r) for dx, dy in _RING)

    def bbox(self):
        return self.s.bbox()


class Rect(Shape):
    def __init__(self, x0, y0, x1, y1):
        self.b = (x0, y0, x1, y1)

    def contains(self, x, y):
        x0, y0, x1, y1 = self.b
        return x0 <= x < x1 and y0 <= y < y1

    def bbox(self):
        return self.b


class RoundRect(Shape):
    def __init__(self, x0, y0, x1, y1, r):
        self.b, self.r = (x0, y0, x1, y1), r

    def contains(self, x, y):
        x0, y0, x1, y1 = self.b
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        r = self.r
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def bbox(self):
        return self.b


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry=None):
        self.c = (cx, cy, rx, rx if ry is None else ry)

    def contains(self, x, y):
        cx, cy, rx, ry = self.c
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

    def bbox(self):
        cx, cy, rx, ry = self.c
        return (cx - rx, cy - ry, cx + rx, cy + ry)


class Arc(Shape):
    """Ring between radii r0 and r1, between angles a0 and a1 (degrees, y down)."""

    def __init__(self, cx, cy, r0, r1, a0, a1):
        self.c = (cx, cy, r0, r1, a0, a1)

    def contains(self, x, y):
        cx, cy, r0, r1, a0, a1 = self.c
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx))
        return a0 <= a <= a1

    def bbox(self):
        cx, cy, _, r1, _, _ = self.c
        return (cx - r1, cy - r1, cx + r1, cy + r1)


class Line(Shape):
    """Segment p-q with round caps, w wide."""

    def __init__(self, p, q, w):
        self.p, self.q, self.h = p, q, w / 2.0

    def contains(self, x, y):
        (px, py), (qx, qy) = self.p, self.q
        dx, dy = qx - px, qy - py
        ll = dx * dx + dy * dy
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - px) * dx + (y - py) * dy) / ll))
        return math.hypot(x - px - t * dx, y - py - t * dy) <= self.h

    def bbox(self):
        (px, py), (qx, qy) = self.p, self.q
        h = self.h
        return (min(px, qx) - h, min(py, qy) - h, max(px, qx) + h, max(py, qy) + h)


class Poly(Shape):
    """Polygon, even-odd rule."""

    def __init__(self, pts):
        self.pts = list(pts)

    def contains(self, x, y):
        inside = False
        pts = self.pts
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        return (min(xs), min(ys), max(xs), max(ys))


class Pixels(Shape):
    """A set of whole pixels (pixel-font letters)."""

    def __init__(self, cells):
        self.cells = set(cells)

    def contains(self, x, y):
        return (math.floor(x), math.floor(y)) in self.cells

    def bbox(self):
        xs = [c[0] for c in self.cells]
        ys = [c[1] for c in self.cells]
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def quad(p0, c, p2, n=12):
    """Points of a quadratic Bezier curve, p0 excluded."""
    out = []
    for k in range(1, n + 1):
        t = k / n
        u = 1 - t
        out.append((u * u * p0[0] + 2 * u * t * c[0] + t * t * p2[0],
                    u * u * p0[1] + 2 * u * t * c[1] + t * t * p2[1]))
    return out


# ------------------------------------------------------------ pixel fonts

FONT_3X5 = {
    'S': ["###", "#..", "###", "..#", "###"],
    'T': ["###", ".#.", ".#.", ".#.", ".#."],
    'O': ["###", "#.#", "#.#", "#.#", "###"],
    'P': ["###", "#.#", "###", "#..", "#.."],
    '?': ["##.", "..#", ".#.", "...", ".#."],
}

FONT_5X7 = {
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'H': ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'I': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    '!': ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    '?': [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
}

QMARK_4X6 = [".##.", "#..#", "...#", "..#.", "....", "..#."]


def text_cells(text, font, x, y, scale=1, gap=1):
    """Pixels of a text set in a pixel font, top-left at (x, y)."""
    cells = []
    cx = x
    for ch in text:
        rows = font[ch]
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == '#':
                    for i in range(scale):
                        for j in range(scale):
                            cells.append((cx + c * scale + i, y + r * scale + j))
        cx += (len(rows[0]) + gap) * scale
    return Pixels(cells)


def glyph_cells(rows, x, y):
    return Pixels((x + c, y + r) for r, row in enumerate(rows) for c, b in enumerate(row) if b == '#')


# ---------------------------------------------------------------- canvas


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def vgrad(y0, c0, y1, c1):
    """Paint: vertical gradient from c0 at y0 to c1 at y1."""
    def paint(x, y):
        t = 0.0 if y1 == y0 else min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return mix(c0, c1, t)
    return paint


def hgrad(x0, c0, x1, c1):
    def paint(x, y):
        t = 0.0 if x1 == x0 else min(1.0, max(0.0, (x - x0) / (x1 - x0)))
        return mix(c0, c1, t)
    return paint


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h, self.bg = w, h, tuple(bg)
        self.px = [[list(bg) for _ in range(w)] for _ in range(h)]
        self.painted = [[False] * w for _ in range(h)]

    def fill(self, shape, paint, aa=True, alpha=1.0):
        """Fills a shape; aa=False keeps pixels at least half covered, unblended."""
        b = shape.bbox()
        x0, y0 = max(0, math.floor(b[0]) - 1), max(0, math.floor(b[1]) - 1)
        x1, y1 = min(self.w, math.ceil(b[2]) + 1), min(self.h, math.ceil(b[3]) + 1)
        offs = [(i + 0.5) / SS for i in range(SS)]
        for y in range(y0, y1):
            for x in range(x0, x1):
                n = 0
                for oy in offs:
                    for ox in offs:
                        if shape.contains(x + ox, y + oy):
                            n += 1
                c = n / (SS * SS)
                if not aa:
                    c = 1.0 if c >= 0.5 else 0.0
                c *= alpha
                if c <= 0.0:
                    continue
                col = paint(x + 0.5, y + 0.5) if callable(paint) else paint
                p = self.px[y][x]
                for k in range(3):
                    p[k] = p[k] * (1.0 - c) + col[k] * c
                self.painted[y][x] = True

    def outlined(self, shape, paint, line=(0, 0, 0), r=0.5, hard=True):
        """A filled shape with an outline about 2r wide around its edge."""
        self.fill(Dilate(shape, r), line, aa=not hard)
        self.fill(Erode(shape, r), paint)

    def rgb(self):
        return [[tuple(min(255, max(0, int(round(v)))) for v in p) for p in row] for row in self.px]

    def glyph_rgb(self):
        """Rows of a glyph: the bottom-left pixel is the background, and no
        subject pixel shares the background colour (it would vanish)."""
        rows = self.rgb()
        assert not self.painted[self.h - 1][0], 'subject touches the bottom-left pixel'
        assert rows[self.h - 1][0] == self.bg
        for y in range(self.h):
            for x in range(self.w):
                if self.painted[y][x] and rows[y][x] == self.bg:
                    r, g, b = self.bg
                    rows[y][x] = (r, g + 1 if g < 255 else g - 1, b)
        return rows


# ---------------------------------------------------------- file writers


def _bmp(w, h, bpp, palette, row_bytes):
    stride = (len(row_bytes(0)) + 3) & ~3
    data = b''.join(row_bytes(y).ljust(stride, b'\0') for y in range(h - 1, -1, -1))
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, 0, len(data), 3780, 3780,
                       len(palette), 0)
    return header + info + pal + data


def bmp24(rows):
    h, w = len(rows), len(rows[0])
    return _bmp(w, h, 24, [], lambda y: b''.join(bytes((b, g, r)) for r, g, b in rows[y]))


def quantise(rows, keep):
    """At most 256 colours: the colours of `keep` exactly, the others on the
    coarsest grid needed. Returns (palette, index rows)."""
    keep = list(dict.fromkeys(keep))
    colours = sorted({c for row in rows for c in row if c not in keep})
    for step in (1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32):
        def q(c):
            return tuple(min(255, (v // step) * step + step // 2) if step > 1 else v for v in c)
        grid = sorted({q(c) for c in colours} - set(keep))
        if len(keep) + len(grid) <= 256:
            break
    palette = keep + grid
    index = {c: i for i, c in enumerate(palette)}
    out = [[index[c] if c in index and c in keep else index[q(c)] for c in row] for row in rows]
    return palette + [(0, 0, 0)] * (256 - len(palette)), out


def bmp8(rows, keep=()):
    h, w = len(rows), len(rows[0])
    palette, idx = quantise(rows, list(keep))
    return _bmp(w, h, 8, palette, lambda y: bytes(idx[y]))


# The 16 colours of the standard Windows (VGA) palette, in its order.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
         (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
         (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
         (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def bmp4(rows, key):
    """16-colour bitmap in the VGA palette. Pixels of the key colour (which
    must be one of the 16) keep it; every other pixel takes the nearest of
    the 15 others, so no subject pixel can turn into the key."""
    assert key in VGA16, 'the key colour is not a VGA colour'
    h, w = len(rows), len(rows[0])
    others = [i for i, c in enumerate(VGA16) if c != key]

    def nearest(c):
        if c == key:
            return VGA16.index(key)
        return min(others, key=lambda i: (sum((c[k] - VGA16[i][k]) ** 2 for k in range(3)), i))
    idx = [[nearest(c) for c in row] for row in rows]

    def row_bytes(y):
        r = idx[y] + [0] * (w % 2)
        return bytes((r[i] << 4) | r[i + 1] for i in range(0, len(r), 2))
    return _bmp(w, h, 4, VGA16, row_bytes)


def png(rows, alpha=None):
    """PNG file: RGB, or RGBA when `alpha` rows (0-255) are given."""
    h, w = len(rows), len(rows[0])
    if alpha is None:
        raw = b''.join(b'\0' + b''.join(bytes(c) for c in row) for row in rows)
    else:
        raw = b''.join(b'\0' + b''.join(bytes(c) + bytes((a,)) for c, a in zip(row, arow))
                       for row, arow in zip(rows, alpha))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body
                + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2 if alpha is None else 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def png_transparent(draw):
    """PNG with transparency of a picture drawn by draw(background): drawn once
    on black and once on white, the difference gives each pixel's opacity."""
    on_black, on_white = draw(BLACK), draw(WHITE)
    rows, alpha = [], []
    for rb, rw in zip(on_black, on_white):
        row, arow = [], []
        for cb, cw in zip(rb, rw):
            a = 255 - max(0, min(255, round(sum(cw[k] - cb[k] for k in range(3)) / 3)))
            row.append(tuple(min(255, round(v * 255 / a)) for v in cb) if a else (0, 0, 0))
            arow.append(a)
        rows.append(row)
        alpha.append(arow)
    return png(rows, alpha)


# ------------------------------------------------------------- palette

CYAN = (0, 255, 255)
GREEN = (0, 128, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
STRIPE_A = (236, 236, 236)
STRIPE_B = (222, 222, 222)


def stripes(w, h):
    cv = Canvas(w, h, STRIPE_A)
    for y in range(1, h, 2):
        cv.fill(Rect(0, y, w, y + 1), STRIPE_B)
    return cv


# ---------------------------------------------------------- slider parts

THUMB_COLOURS = {
    # rim top, rim bottom, body top, body bottom
    'normal': ((200, 24, 16), (176, 84, 0), (255, 160, 24), (255, 222, 70)),
    'clicked': ((112, 40, 128), (96, 56, 120), (206, 150, 222), (236, 200, 244)),
    'highlighted': ((56, 76, 108), (70, 88, 116), (138, 160, 190), (192, 208, 226)),
}


def shield(d=0.0):
    """Outline of the pointer, inset by d: rounded top, pointed bottom."""
    x0, x1, top, tip = 3.5 + d, 26.5 - d, 1.5 + d, 35.0 - 1.6 * d
    r = 7.0 - d * 0.6
    side = 17.0
    pts = [(x0, side)]
    pts += quad((x0, side), (x0, top), (x0 + r, top))
    pts.append((x1 - r, top))
    pts += quad((x1 - r, top), (x1, top), (x1, side))
    pts += quad((x1, side), (x1 - 0.5, 28.0 - d), (15.0, tip))
    pts += quad((15.0, tip), (x0 + 0.5, 28.0 - d), (x0, side))
    return Poly(pts)


def draw_thumb(kind):
    rim_top, rim_bottom, body_top, body_bottom = THUMB_COLOURS[kind]
    cv = stripes(30, 38)
    # soft shadow below and right of the pointer
    cv.fill(Poly([(p[0] + 1.2, p[1] + 1.5) for p in shield().pts]), (90, 90, 90), alpha=0.35)
    outer = shield()
    cv.fill(outer, vgrad(2, rim_top, 30, rim_bottom))
    cv.fill(shield(1.6), vgrad(3, body_top, 32, body_bottom))
    # glossy reflection on the upper half, fading downwards
    gloss = Inter(Ellipse(15, 6.5, 9.5, 6.0), shield(2.2))
    cv.fill(gloss, WHITE, alpha=0.55)
    cv.fill(Inter(Ellipse(15, 4.8, 7.0, 2.6), shield(2.2)), WHITE, alpha=0.35)
    # a small groove marking the pointer's centre line
    cv.fill(Line((15, 16), (15, 27), 1.2), mix(rim_bottom, body_bottom, 0.35), alpha=0.7)
    cv.fill(Line((16.1, 16.5), (16.1, 26.5), 0.8), WHITE, alpha=0.5)
    return cv.rgb()


def draw_track():
    cv = stripes(240, 39)
    groove = RoundRect(5, 5, 235, 14, 4.5)
    cv.fill(RoundRect(5, 6, 235, 15, 4.5), WHITE, alpha=0.9)          # lit lower lip
    cv.fill(groove, (112, 112, 112))
    cv.fill(Erode(groove, 1.0), vgrad(6, (138, 138, 138), 13, (196, 196, 196)))
    cv.fill(Inter(Rect(5, 6, 235, 7.2), Erode(groove, 1.0)), (120, 120, 120), alpha=0.6)
    return cv.rgb()


# ----------------------------------------------------------------- glyphs


def draw_play():
    cv = Canvas(19, 19, CYAN)
    tri = Poly([(5.0, 2.5), (16.5, 9.5), (5.0, 16.5)])
    cv.fill(Dilate(tri, 0.6), BLACK, aa=False)
    cv.fill(Erode(tri, 0.6), vgrad(3, (140, 240, 120), 16, (0, 150, 20)))
    cv.fill(Inter(Poly([(6.2, 4.5), (13.5, 8.8), (6.2, 8.8)]), Erode(tri, 1.2)), WHITE, alpha=0.35)
    return cv.glyph_rgb()


def draw_pause():
    cv = Canvas(19, 19, CYAN)
    for x in (4, 11):
        bar = Rect(x, 3, x + 4, 16)
        cv.fill(bar, (110, 0, 0), aa=False)
        cv.fill(Rect(x + 1, 4, x + 3, 15), hgrad(x + 1, (255, 90, 70), x + 3, (200, 0, 0)))
    return cv.glyph_rgb()


def octagon(cx, cy, apothem):
    r = apothem / math.cos(math.pi / 8)
    return Poly([(cx + r * math.cos(math.pi / 8 + k * math.pi / 4),
                  cy + r * math.sin(math.pi / 8 + k * math.pi / 4)) for k in range(8)])


def draw_stop():
    cv = Canvas(19, 19, CYAN)
    cv.fill(octagon(9.5, 9.5, 9.5), (250, 250, 250), aa=False)
    cv.fill(octagon(9.5, 9.5, 8.5), vgrad(2, (240, 44, 32), 17, (176, 0, 0)))
    cv.fill(text_cells('STOP', FONT_3X5, 2, 7), (250, 250, 250), aa=False)
    return cv.glyph_rgb()


def draw_book(w, h, small):
    """A closed book lying in perspective: cover, page edges, darker back."""
    cv = Canvas(w, h, WHITE)
    sx, sy = w / 20.0, h / 19.0

    def P(*pts):
        return Poly([(x * sx, y * sy) for x, y in pts])
    cover = P((6.0, 1.0), (19.0, 1.0), (14.5, 14.0), (1.5, 14.0))
    block = P((1.5, 14.0), (14.5, 14.0), (19.0, 1.0), (19.0, 3.8), (14.5, 16.8), (1.5, 16.8))
    whole = Union(cover, block)
    cv.fill(Dilate(whole, 0.55), BLACK, aa=False)
    cv.fill(Erode(block, 0.5), (0, 110, 130))                                  # back cover
    pages = P((2.0, 14.2), (14.6, 14.2), (18.7, 2.4), (18.7, 3.6), (14.5, 15.6), (2.0, 15.6))
    cv.fill(pages, (250, 248, 236))
    cv.fill(Erode(cover, 0.55), vgrad(1, (150, 250, 255), 14 * sy, (0, 196, 220)))
    cv.fill(P((4.5, 13.0), (5.6, 13.0), (9.6, 1.6), (8.6, 1.6)), (0, 150, 175), alpha=0.7)  # spine fold
    qx = round(10.3 * sx) - (1 if small else 2)
    qy = round(4.0 * sy) if not small else 4
    rows = FONT_3X5['?'] if small else QMARK_4X6
    cv.fill(glyph_cells(rows, qx, qy), (220, 0, 0), aa=False)
    return cv.glyph_rgb()


def arrow(pointing_left):
    pts = [(1.0, 8.0), (8.0, 1.5), (8.0, 5.0), (15.0, 5.0), (15.0, 11.0), (8.0, 11.0), (8.0, 14.5)]
    if not pointing_left:
        pts = [(16.0 - x, y) for x, y in pts]
    cv = Canvas(16, 16, GREEN)
    a = Poly(pts)
    cv.fill(Dilate(a, 0.55), BLACK, aa=False)
    cv.fill(Erode(a, 0.55), vgrad(2, (200, 236, 255), 14, (80, 170, 240)))
    return cv.glyph_rgb()


def text_lines(cv, x0, x1, ys, colours, w=1.0):
    for i, y in enumerate(ys):
        end = x1 - (2 if i % 3 == 2 else 0)
        cv.fill(Rect(x0, y, end, y + w), colours[i % len(colours)])


def printer(cv, x0, y0, x1, y1):
    body = RoundRect(x0, y0, x1, y1, 1.5)
    cv.fill(Dilate(body, 0.5), BLACK, aa=False)
    cv.fill(Erode(body, 0.5), vgrad(y0, (236, 236, 236), y1, (150, 150, 150)))
    return body


def draw_page_setup():
    cv = Canvas(20, 20, GREEN)
    page = Rect(6, 1, 18, 14)
    cv.fill(Dilate(page, 0.5), BLACK, aa=False)
    cv.fill(Erode(page, 0.5), (252, 252, 252))
    text_lines(cv, 8, 16, (3, 5, 7, 9), [(0, 64, 200)])
    printer(cv, 1.5, 10.5, 15.5, 17.5)
    cv.fill(Rect(3.5, 12.5, 13.5, 13.5), (60, 60, 60))                     # paper slot
    cv.fill(Rect(11.5, 15, 13.5, 16), (0, 200, 0))                          # power light
    return cv.glyph_rgb()


def draw_print():
    cv = Canvas(16, 16, GREEN)
    sheet_in = Rect(4, 1, 12, 7)
    cv.fill(Dilate(sheet_in, 0.5), BLACK, aa=False)
    cv.fill(Erode(sheet_in, 0.5), (252, 252, 252))
    printer(cv, 1.5, 6.5, 14.5, 12.5)
    cv.fill(Rect(11, 8, 13, 9), (0, 200, 0))
    sheet_out = Rect(4, 10, 12, 15)
    cv.fill(Dilate(sheet_out, 0.5), BLACK, aa=False)
    cv.fill(Erode(sheet_out, 0.5), (252, 252, 252))
    text_lines(cv, 5.5, 10.5, (11.5, 13), [(110, 110, 110)])
    return cv.glyph_rgb()


def draw_mail():
    cv = Canvas(16, 16, GREEN)
    page = Rect(1, 1, 9, 13)
    cv.fill(Dilate(page, 0.5), BLACK, aa=False)
    cv.fill(Erode(page, 0.5), (252, 252, 252))
    text_lines(cv, 2.5, 7.5, (3, 5, 7, 9), [(0, 64, 210), (230, 190, 0)])
    env = Rect(6, 8.5, 15, 14.5)
    flap = Poly([(6, 8.5), (10.5, 5.0), (15, 8.5)])
    cv.fill(Dilate(Union(env, flap), 0.5), BLACK, aa=False)
    cv.fill(Erode(flap, 0.5), (226, 206, 150))
    cv.fill(Erode(env, 0.5), (248, 232, 184))
    cv.fill(Line((6.6, 9.0), (10.5, 12.2), 0.8), (150, 120, 60))
    cv.fill(Line((14.4, 9.0), (10.5, 12.2), 0.8), (150, 120, 60))
    return cv.glyph_rgb()


def draw_cd():
    cv = Canvas(20, 20, GREEN)
    cx = cy = 10.0
    cv.fill(Ellipse(cx, cy, 9.4), BLACK, aa=False)
    quarters = [((0, 92, 36), -180, -90), ((0, 224, 232), -90, 0),
                ((226, 24, 24), 0, 90), ((150, 150, 0), 90, 180)]
    for colour, a0, a1 in quarters:
        cv.fill(Arc(cx, cy, 2.6, 8.5, a0, a1), colour)
    cv.fill(Arc(cx, cy, 3.6, 7.2, -150, -110), WHITE, alpha=0.45)           # shine
    cv.fill(Arc(cx, cy, 3.6, 7.2, 30, 70), WHITE, alpha=0.3)
    cv.fill(Ellipse(cx, cy, 2.9), (200, 200, 200))
    cv.fill(Ellipse(cx, cy, 1.5), (60, 60, 60))
    return cv.glyph_rgb()


def draw_info():
    cv = Canvas(20, 20, GREEN)
    page = Poly([(3.5, 1.5), (13, 1.5), (17, 5.5), (17, 18.5), (3.5, 18.5)])
    cv.fill(Dilate(page, 0.5), BLACK, aa=False)
    cv.fill(Erode(page, 0.5), (252, 252, 252))
    cv.fill(Poly([(12.5, 2), (12.5, 6), (16.5, 6)]), (200, 200, 200))      # folded corner
    cv.fill(Line((12.5, 2), (12.5, 6), 0.8), (90, 90, 90))
    cv.fill(Line((12.5, 6), (16.5, 6), 0.8), (90, 90, 90))
    text_lines(cv, 5.5, 11, (3.5,), [(0, 64, 210)])
    text_lines(cv, 5.5, 15, (8, 10, 12, 14, 16), [(0, 64, 210)])
    return cv.glyph_rgb()


def draw_speaker():
    cv = Canvas(29, 29, GREEN)
    lilac = (172, 124, 232)
    for r in (8.5, 11.8, 15.1):
        cv.fill(Arc(11.5, 14.5, r - 0.9, r + 0.9, -42, 42), lilac, aa=False)
    body = Rect(3, 10.5, 8.5, 18.5)
    cone = Poly([(8.5, 10.5), (15.5, 4.0), (15.5, 25.0), (8.5, 18.5)])
    whole = Union(body, cone)
    cv.fill(Dilate(whole, 0.55), (40, 40, 48), aa=False)
    cv.fill(Erode(body, 0.55), vgrad(10, (200, 200, 206), 19, (120, 120, 128)))
    cv.fill(Erode(cone, 0.55), hgrad(8.5, (176, 176, 184), 15.5, (226, 226, 232)))
    cv.fill(Rect(8.2, 11, 9.0, 18), (70, 70, 78))
    return cv.glyph_rgb()


# ------------------------------------------------- learner tools (16 colours)

NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)


def flat_outlined(cv, shape, colour):
    """A flat shape in a black outline, both hard-edged: a 16-colour glyph
    has no room for blended edges."""
    cv.fill(Dilate(shape, 0.5), BLACK, aa=False)
    cv.fill(Erode(shape, 0.5), colour, aa=False)


def gauge(angle):
    """A speed dial, its needle at angle degrees (y down, -90 straight up)."""
    cv = Canvas(16, 16, GREEN)
    cx, cy = 8.0, 11.0
    dial = Inter(Ellipse(cx, cy, 7.5), Rect(0, 0, 16, 13.5))
    flat_outlined(cv, dial, WHITE)
    cv.fill(Arc(cx, cy, 5.2, 7.0, -180, -112), BLUE, aa=False)
    cv.fill(Arc(cx, cy, 5.2, 7.0, -68, 0), RED, aa=False)
    a = math.radians(angle)
    tip = (cx + 5.6 * math.cos(a), cy + 5.6 * math.sin(a))
    cv.fill(Line((cx, cy), tip, 2.0), BLACK, aa=False)
    cv.fill(Ellipse(cx, cy, 1.5), BLACK, aa=False)
    return cv.glyph_rgb()


def draw_slower():
    """The dial's needle in its slow (blue) end."""
    return gauge(-135)


def draw_faster():
    """The dial's needle in its fast (red) end."""
    return gauge(-45)


def bubble(cv, x0, y0, x1, y1, tail, colour):
    """A speech bubble with its tail, a triangle of three points."""
    b = Union(RoundRect(x0, y0, x1, y1, 2.5), Poly(tail))
    flat_outlined(cv, b, colour)


def sentence_bubble():
    """A glyph with the white speech bubble that stands for a sentence."""
    cv = Canvas(16, 16, GREEN)
    bubble(cv, 0.5, 1.5, 15.5, 11.5, [(3.5, 10), (3.5, 14.5), (8, 10)], WHITE)
    return cv


def sentence_step(back):
    """The sentence bubble with a step mark: |< back, >| on."""
    cv = sentence_bubble()
    bar = Rect(4, 3, 6, 10)
    tri = Poly([(6.2, 6.5), (12, 3), (12, 10)])
    if not back:
        bar = Rect(10, 3, 12, 10)
        tri = Poly([(9.8, 6.5), (4, 3), (4, 10)])
    cv.fill(Union(bar, tri), BLUE, aa=False)
    return cv.glyph_rgb()


def draw_previous():
    return sentence_step(True)


def draw_next():
    return sentence_step(False)


def draw_repeat():
    """The sentence bubble with pause bars: a wait after each sentence."""
    cv = sentence_bubble()
    cv.fill(Union(Rect(5, 3, 7, 10), Rect(9, 3, 11, 10)), RED, aa=False)
    return cv.glyph_rgb()


LOOP_ARROW = [
    "................",
    "....########....",
    "...##########...",
    "..###......###..",
    "..##........##..",
    "######......##..",
    ".####.......##..",
    "..##............",
]


def draw_loop():
    """A-B under an arrow that goes back from B to A."""
    cv = Canvas(16, 16, GREEN)
    cv.fill(glyph_cells(LOOP_ARROW, 0, 0), RED, aa=False)
    cv.fill(text_cells('A', FONT_5X7, 1, 8), NAVY, aa=False)
    cv.fill(text_cells('B', FONT_5X7, 10, 8), NAVY, aa=False)
    cv.fill(Rect(7, 11, 9, 12), NAVY, aa=False)
    return cv.glyph_rgb()


def draw_record():
    """A microphone on its stand, with the red dot of recording."""
    cv = Canvas(16, 16, GREEN)
    cv.fill(Arc(6.5, 7.5, 3.6, 4.6, 0, 180), BLACK, aa=False)              # holder
    cv.fill(Rect(6, 12, 7, 14), BLACK, aa=False)
    cv.fill(Rect(3, 14, 10, 15), BLACK, aa=False)
    flat_outlined(cv, RoundRect(3.5, 1.5, 9.5, 10.5, 3), SILVER)
    for y in (4, 6, 8):
        cv.fill(Rect(4.5, y, 8.5, y + 1), GREY, aa=False)                 # grille
    flat_outlined(cv, Ellipse(12.5, 3.5, 3.0), RED)
    return cv.glyph_rgb()


def draw_listen():
    """A smiling face wearing headphones: the pupil hearing their own voice."""
    cv = Canvas(16, 16, GREEN)
    flat_outlined(cv, Ellipse(8, 9, 5.5, 5.8), YELLOW)
    cv.fill(Pixels([(6, 8), (10, 8)]), BLACK)
    cv.fill(Pixels([(6, 11), (7, 12), (8, 12), (9, 12), (10, 11)]), BLACK)
    cv.fill(Arc(8, 9, 6.2, 7.4, -180, 0), BLACK, aa=False)                 # head band
    for x0 in (0.5, 12.5):
        flat_outlined(cv, RoundRect(x0, 6.5, x0 + 3, 13, 1), RED)
    return cv.glyph_rgb()


def draw_compare():
    """Two speech bubbles: the model's (white) and the pupil's (yellow)."""
    cv = Canvas(16, 16, GREEN)
    bubble(cv, 0.5, 0.5, 10, 8.5, [(2.5, 7), (2.5, 11), (6, 7)], WHITE)
    cv.fill(Union(Rect(2, 2, 8, 3), Rect(2, 4, 6, 5)), BLUE, aa=False)
    bubble(cv, 6, 5.5, 15.5, 13.5, [(13.5, 12), (13.5, 15.5), (10, 12)], YELLOW)
    cv.fill(Union(Rect(8, 7, 14, 8), Rect(8, 9, 12, 10)), RED, aa=False)
    return cv.glyph_rgb()


# ------------------------------------------------------------------ main

def main_pictures():
    thumbs = [STRIPE_A, STRIPE_B]
    return {
        'thumb_normal.bmp': bmp8(draw_thumb('normal'), thumbs),
        'thumb_clicked.bmp': bmp8(draw_thumb('clicked'), thumbs),
        'thumb_highlighted.bmp': bmp8(draw_thumb('highlighted'), thumbs),
        'track.bmp': bmp8(draw_track(), thumbs),
        'play.bmp': bmp24(draw_play()),
        'pause.bmp': bmp24(draw_pause()),
        'speaker.bmp': bmp8(draw_speaker(), [GREEN]),
        'stop.bmp': bmp24(draw_stop()),
        'book_large.bmp': bmp24(draw_book(20, 19, small=False)),
        'book_small.bmp': bmp24(draw_book(16, 15, small=True)),
        'arrow_left.bmp': bmp24(arrow(True)),
        'arrow_right.bmp': bmp24(arrow(False)),
        'page_setup.bmp': bmp24(draw_page_setup()),
        'print.bmp': bmp24(draw_print()),
        'mail.bmp': bmp24(draw_mail()),
        'cd.bmp': bmp24(draw_cd()),
        'info.bmp': bmp24(draw_info()),
        'tool_slower.bmp': bmp4(draw_slower(), GREEN),
        'tool_faster.bmp': bmp4(draw_faster(), GREEN),
        'tool_previous.bmp': bmp4(draw_previous(), GREEN),
        'tool_next.bmp': bmp4(draw_next(), GREEN),
        'tool_repeat.bmp': bmp4(draw_repeat(), GREEN),
        'tool_loop.bmp': bmp4(draw_loop(), GREEN),
        'tool_record.bmp': bmp4(draw_record(), GREEN),
        'tool_listen.bmp': bmp4(draw_listen(), GREEN),
        'tool_compare.bmp': bmp4(draw_compare(), GREEN),
    }


def write_all(folder, files):
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'resources', 'pictures')
    write_all(out, main_pictures())


if __name__ == '__main__':
    main()
