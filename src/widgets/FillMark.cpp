// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/FillMark.h"

#include "widgets/Classic.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace widgets {

// A passive progress bar: setters store the state and ask for a repaint, and paintEvent draws it
// from the rectangle that groove works out.
FillMark::FillMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FillMark::setFraction(double fraction) {
    // Finiteness is tested first because clamp would let NaN through; infinity also becomes 0, not
    // 1.
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const int before = int(std::lround(fraction_ * width()));
    fraction_ = fraction;
    // Only a change of a whole pixel paints.
    if (int(std::lround(fraction_ * width())) != before) update(groove());
}

void FillMark::setCaption(const QString& caption, const QColor& colour) {
    caption_ = caption;
    captionColour_ = colour;
    QFont bold = font();
    bold.setBold(true);
    // Follows the height at the time of the call: 24 pixels give a size of 16, and 20 or less
    // gives 12.
    bold.setPixelSize(std::max(height() - 8, 12));
    setFont(bold);
    update();
}

// With a caption 60 pixels wide in a 200 by 24 control, the bar starts at x = 68, y = 7 and
// measures 130 by 10.
QRect FillMark::groove() const {
    if (caption_.isEmpty()) return rect();
    const int left = fontMetrics().horizontalAdvance(caption_) + 8;
    const int h = std::min(height(), kCaptionedBarHeight);
    return {left, (height() - h) / 2, std::max(0, width() - left - 2), h};
}

void FillMark::setFillColor(const QColor& colour) {
    fill_ = colour;
    update();
}

void FillMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), classic::silver);
    if (!caption_.isEmpty()) {
        p.setPen(captionColour_);
        p.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
    const QRect bar = groove();
    classic::drawEdge(p, bar, classic::shadow, classic::highlight);
    // The edge takes a pixel on each side: a bar of 130 at one half fills 64. A bar of no width
    // gives zero or less, and nothing is filled.
    const int filled = int(std::lround(fraction_ * (bar.width() - 2)));
    if (filled > 0) p.fillRect(bar.x() + 1, bar.y() + 1, filled, bar.height() - 2, fill_);
}

} // namespace widgets
