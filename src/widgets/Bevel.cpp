// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Bevel.h"

#include "widgets/Classic.h"

#include <QPainter>

namespace widgets {

// Paints a two-pixel separator at its right edge and leaves the rest unpainted, so what lies
// beneath stays visible.
Bevel::Bevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // At width 10, grey falls on x = 8 and white on x = 9; at width 1 only white fits.
    if (width() >= 2) p.fillRect(QRect(width() - 2, 0, 1, height()), classic::shadow);
    if (width() >= 1) p.fillRect(QRect(width() - 1, 0, 1, height()), classic::highlight);
}

} // namespace widgets
