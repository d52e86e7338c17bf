// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Classic.h"

#include <QPainter>
#include <QRect>

namespace widgets::classic {

// Stateless drawing helpers that the controls share: two paint a border just inside a rectangle,
// one prepares a picture for transparent drawing.
void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    // Drawn last on purpose: in a rectangle one pixel wide or high, opposite edges coincide and
    // this colour wins.
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

void drawFocusRect(QPainter& p, const QRect& r, const QColor& colour) {
    if (r.width() <= 0 || r.height() <= 0) return;
    // Dots at even distances from the top-left corner along the border, as the system draws it.
    auto dot = [&](int x, int y) {
        if ((x - r.left() + y - r.top()) % 2 == 0) p.fillRect(x, y, 1, 1, colour);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    // The corners are left out, as the loop over the rows has already handled them.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
}

QImage keyOutBottomLeft(const QImage& picture) {
    if (picture.isNull()) return {};
    // This format gives one 32-bit value per pixel, which the cast below relies on, with colours
    // not multiplied by alpha. The caller's picture stays untouched.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off, so pixels match on colour alone.
    const QRgb key = out.pixel(0, out.height() - 1) & RGB_MASK;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
        }
    }
    return out;
}

} // namespace widgets::classic
