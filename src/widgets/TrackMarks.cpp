// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/TrackMarks.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace widgets {

// Draws up to two lettered flags over a slider, from a see-through child widget laid on top of it.
// setMarks cleans the fractions before storing them, and painting turns them into pixels through
// xOf. As xOf reads the current width, a resize moves the flags without new fractions, and the
// event filter keeps the overlay as large as the slider.
TrackMarks::TrackMarks(QWidget* slider, int thumbWidth)
    : QWidget(slider), thumbWidth_(std::max(0, thumbWidth)) {
    setObjectName(QStringLiteral("TrackMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(slider->rect());
    slider->installEventFilter(this);
    // Hidden explicitly, the overlay stays hidden when the slider is shown, until setMarks gets a
    // mark.
    hide();
}

void TrackMarks::setMarks(std::optional<double> a, std::optional<double> b) {
    auto held = [](std::optional<double> f) -> std::optional<double> {
        // NaN must stop here: clamp would pass it on, and since NaN never equals itself, the
        // comparison below would repaint at every call.
        if (!f || !std::isfinite(*f)) return std::nullopt;
        return std::clamp(*f, 0.0, 1.0);
    };
    a = held(a);
    b = held(b);
    if (a == a_ && b == b_) return;
    a_ = a;
    b_ = b;
    setVisible(a_ || b_);
    update();
}

int TrackMarks::xOf(double fraction) const {
    // A 111-pixel slider with an 11-pixel thumb has 100 pixels of travel, so 0.5 gives 5 + 50 =
    // 55. On a slider narrower than its thumb the travel is 0.
    const int travel = std::max(0, width() - thumbWidth_);
    return thumbWidth_ / 2 + int(std::lround(fraction * travel));
}

bool TrackMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // False lets the slider handle its own resize as well.
    return false;
}

void TrackMarks::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor ink(0, 0, 128);
    const QColor fill(255, 255, 0);
    auto flag = [&](double fraction, QChar letter) {
        const int x = xOf(fraction);
        // A stem the track's height, with a small pennant at its top bearing
        // the letter, and a notch at its foot.
        p.fillRect(x, 0, 1, height(), ink);
        const QRect pennant(x + 1, 0, 7, 8);
        p.fillRect(pennant, fill);
        p.setPen(ink);
        // The outline of drawRect reaches one pixel past the rectangle's width and height, so it
        // is shrunk to stay on the fill.
        p.drawRect(pennant.adjusted(0, 0, -1, -1));
        QFont font = p.font();
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        p.drawText(pennant, Qt::AlignCenter, QString(letter));
    };
    if (a_) flag(*a_, QLatin1Char('A'));
    if (b_) flag(*b_, QLatin1Char('B'));
}

} // namespace widgets
