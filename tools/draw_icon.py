#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the icons of the station and of the workshop: for each an SVG and
PNGs of 48, 128 and 256 pixels.

Standard library only; the PNGs are drawn by draw_pictures.py's canvas from
the same figures as the SVG (a 256-unit square). The station: headphones over
the bars of a sound level, on a blue tile with rounded corners. The workshop
(vellacor-atelier): the same headphones over a waveform crossed by a mark, on
a green tile.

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
# the workshop's tile and the mark on its waveform
ATELIER_TOP = (52, 170, 118)
ATELIER_BOTTOM = (18, 96, 66)
WAVE = (255, 255, 255)
MARK = (214, 40, 57)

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

# The workshop's: the tile and the headphones, then a waveform of five bars
# round one line, crossed by a line's mark with its handle.
ATELIER_FIGURES = FIGURES[:6] + [
    ('roundrect', (88, 176, 97, 196, 4), WAVE),
    ('roundrect', (102, 162, 111, 210, 4), WAVE),
    ('roundrect', (116, 170, 125, 202, 4), WAVE),
    ('roundrect', (138, 158, 147, 214, 4), WAVE),
    ('roundrect', (152, 174, 161, 198, 4), WAVE),
    ('rect', (127, 140, 134, 220), MARK),
    ('roundrect', (121, 128, 140, 146, 5), MARK),
]

# Each icon: its name, its tile's colours (top, bottom) and its figures.
ICONS = [
    ('vellacor', TILE_TOP, TILE_BOTTOM, FIGURES),
    ('vellacor-atelier', ATELIER_TOP, ATELIER_BOTTOM, ATELIER_FIGURES),
]


def hexcolour(c):
    return '#%02x%02x%02x' % c


def num(v):
    return ('%g' % v)


def svg(top, bottom, figures):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           '  <defs>',
           '    <linearGradient id="tile" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
           % (num(TILE[1]), num(TILE[3])),
           '      <stop offset="0" stop-color="%s"/>' % hexcolour(top),
           '      <stop offset="1" stop-color="%s"/>' % hexcolour(bottom),
           '    </linearGradient>',
           '  </defs>']
    for kind, n, colour in figures:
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


def draw(size, top, bottom, figures):
    s = size / 256.0

    def on(background):
        cv = Canvas(size, size, background)
        for kind, n, colour in figures:
            paint = vgrad(TILE[1] * s, top, TILE[3] * s, bottom) if colour is None else colour
            cv.fill(shape(kind, n, s), paint)
        return cv.rgb()
    return png_transparent(on)


def icon_files():
    files = {}
    for name, top, bottom, figures in ICONS:
        files['%s.svg' % name] = svg(top, bottom, figures)
        for size in SIZES:
            files['%s-%d.png' % (name, size)] = draw(size, top, bottom, figures)
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'packaging', 'icons')
    write_all(out, icon_files())


if __name__ == '__main__':
    main()
