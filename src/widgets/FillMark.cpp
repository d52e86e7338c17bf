// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/FillMark.h"

#include "widgets/Classic.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace widgets {

FillMark::FillMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FillMark::setFraction(double fraction) {
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const int before = int(std::lround(fraction_ * width()));
    fraction_ = fraction;
    // Only a change of a whole pixel paints.
    if (int(std::lround(fraction_ * width())) != before) update();
}

void FillMark::setFillColor(const QColor& colour) {
    fill_ = colour;
    update();
}

void FillMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), classic::silver);
    classic::drawEdge(p, rect(), classic::shadow, classic::highlight);
    const int filled = int(std::lround(fraction_ * (width() - 2)));
    if (filled > 0) p.fillRect(1, 1, filled, height() - 2, fill_);
}

} // namespace widgets
