// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/Tiling.h"

std::vector<QPoint> tileOrigins(QSize picture, QSize area) {
    std::vector<QPoint> origins;
    const int w = picture.width();
    const int h = picture.height();
    // A picture without pixels would divide by zero: nothing to draw.
    if (w <= 0 || h <= 0 || area.width() < 0 || area.height() < 0) return origins;
    const int rows = area.height() / h;
    const int columns = area.width() / w;
    origins.reserve(static_cast<size_t>(rows + 1) * static_cast<size_t>(columns + 1));
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            origins.emplace_back(column * w, row * h);
    return origins;
}
