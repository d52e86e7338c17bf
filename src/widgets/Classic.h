// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>

class QPainter;
class QRect;

// Colours and drawing helpers shared by the classic controls.
namespace widgets::classic {

inline const QColor silver{192, 192, 192};    // the classic grey of button faces and bars
inline const QColor face = silver;            // button face
inline const QColor shadow{128, 128, 128};    // dark grey edge
inline const QColor highlight{255, 255, 255}; // white edge
inline const QColor darkShadow{64, 64, 64};   // inner edge of a sunken client area
inline const QColor windowText{0, 0, 0};
inline const QColor selection{0, 0, 128}; // selected line of a list

// One-pixel edge on the border of `r`: `topLeft` on the top row and the left column,
// `bottomRight` on the bottom row and the right column (which also own the top-right and
// bottom-left corners).
void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight);

// The classic focus rectangle on the border of `r`: every other pixel, starting at its top-left
// corner, in `colour`.
void drawFocusRect(QPainter& p, const QRect& r, const QColor& colour = windowText);

// The picture with every pixel of the colour of its bottom-left pixel made fully transparent.
// An empty picture gives an empty picture.
QImage keyOutBottomLeft(const QImage& picture);

} // namespace widgets::classic
