#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the station's icon: an SVG and PNGs of 48, 128 and 256 pixels.

Standard library only; the PNGs are drawn by draw_pictures.py's canvas from
the same figures as the SVG (a 256-unit square): headphones over the bars of
a sound level, on a blue tile with rounded corners.

Usage: draw_icon.py [output folder]   (default: packaging/icons)
The output is byte-for-byte the same on every run.
"""

import os
import sys

from draw_pictures import (Arc, Canvas, Rect, RoundRect, Union, png_transparent, vgrad,
                           write_all)

SIZES = (48, 128, 256)

TILE_TOP = (58, 124, 214)
TILE_BOTTOM = (22, 62, 136)
BAND = (255, 255, 255)
CUP = (242, 150, 46)
BAR = (255, 214, 77)

# Each figure: (kind, numbers, colour); colour None is the tile's gradient.
TILE = (16, 16, 240, 240)
FIGURES = [
    ('roundrect', (16, 16, 240, 240, 44), None),
    # the headband: the upper half of a ring, and its straight ends down to the cups
    ('band', (128, 136, 70, 90), BAND),
    ('rect', (38, 136, 58, 160), BAND),
    ('rect', (198, 136, 218, 160), BAND),
    ('roundrect', (30, 144, 80, 214, 16), CUP),
    ('roundrect', (176, 144, 226, 214, 16), CUP),
    # the sound level between the cups
    ('roundrect', (94, 168, 112, 206, 6), BAR),
    ('roundrect', (119, 138, 137, 206, 6), BAR),
    ('roundrect', (144, 156, 162, 206, 6), BAR),
]


def hexcolour(c):
    return '#%02x%02x%02x' % c


def num(v):
    return ('%g' % v)


def svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           '  <defs>',
           '    <linearGradient id="tile" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
           % (num(TILE[1]), num(TILE[3])),
           '      <stop offset="0" stop-color="%s"/>' % hexcolour(TILE_TOP),
           '      <stop offset="1" stop-color="%s"/>' % hexcolour(TILE_BOTTOM),
           '    </linearGradient>',
           '  </defs>']
    for kind, n, colour in FIGURES:
        fill = 'url(#tile)' if colour is None else hexcolour(colour)
        if kind == 'rect':
            x0, y0, x1, y1 = n
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>'
                       % (num(x0), num(y0), num(x1 - x0), num(y1 - y0), fill))
        elif kind == 'roundrect':
            x0, y0, x1, y1, r = n
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
                       % (num(x0), num(y0), num(x1 - x0), num(y1 - y0), num(r), fill))
        elif kind == 'band':
            cx, cy, r0, r1 = n
            out.append('  <path d="M %s %s A %s %s 0 0 1 %s %s L %s %s A %s %s 0 0 0 %s %s Z" fill="%s"/>'
                       % (num(cx - r1), num(cy), num(r1), num(r1), num(cx + r1), num(cy),
                          num(cx + r0), num(cy), num(r0), num(r0), num(cx - r0), num(cy), fill))
    out.append('</svg>')
    return ('\n'.join(out) + '\n').encode('ascii')


def shape(kind, n, s):
    v = [x * s for x in n]
    if kind == 'rect':
        return Rect(*v)
    if kind == 'roundrect':
        return RoundRect(*v)
    cx, cy, r0, r1 = v
    # the ring's upper half (y down: angles -180 to 0), its ends closed on the centre line
    return Union(Arc(cx, cy, r0, r1, -180, 0), Rect(cx - r1, cy - s, cx - r0, cy),
                 Rect(cx + r0, cy - s, cx + r1, cy))


def draw(size):
    s = size / 256.0

    def on(background):
        cv = Canvas(size, size, background)
        for kind, n, colour in FIGURES:
            paint = vgrad(TILE[1] * s, TILE_TOP, TILE[3] * s, TILE_BOTTOM) if colour is None else colour
            cv.fill(shape(kind, n, s), paint)
        return cv.rgb()
    return png_transparent(on)


def icon_files():
    files = {'vellacor.svg': svg()}
    for size in SIZES:
        files['vellacor-%d.png' % size] = draw(size)
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'packaging', 'icons')
    write_all(out, icon_files())


if __name__ == '__main__':
    main()
