// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/WaveformView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace atelier::window {
namespace {
// Draws a stretch of a recording with its line marks, and turns mouse, wheel and key input into
// selection, mark moves, scrolling and zooming. The stretch shown is a start and a span in
// milliseconds; xOf() and msAt() convert between it and pixels for both painting and hit tests.
// Changes of the stretch go through setView(), which keeps it within bounds and signals a real
// change. Mark positions live in the shared Marks object, so a move is written there first, then
// repainted and signalled.
constexpr int kRulerHeight = 16; // the times under the wave
constexpr int kLabelHeight = 14; // the marks' numbers over it

const QColor kBackground(0xfa, 0xfa, 0xf7);
const QColor kWave(0x3b, 0x5b, 0x7a);
const QColor kSpan(0xff, 0xf0, 0xb3);
const QColor kMark(0xc0, 0x39, 0x2b);
const QColor kChosen(0x15, 0x65, 0xc0);
const QColor kPlayhead(0x1e, 0x8e, 0x3e);

// Drops the part below a second and does not fold minutes into hours: 75500 ms gives "1:15" and
// 3725000 ms gives "62:05".
QString clock(qint64 ms) {
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumHeight(90);
    setAccessibleName(QStringLiteral("Forme d'onde et repères"));
    setAccessibleDescription(QStringLiteral(
        "Gauche, Droite : 10 ms ; Maj : 100 ms ; Espace : écouter depuis 1 s avant"));
}

void WaveformView::setRecording(std::shared_ptr<const Peaks> peaks) {
    peaks_ = std::move(peaks);
    // Applies the same view again so that it is fitted to the new length. setView() returns early
    // when nothing changes, hence the separate update().
    setView(viewStart_, viewSpan_);
    update();
}

void WaveformView::setMarks(Marks* marks) {
    marks_ = marks;
    // The index belonged to the former marks, so a drag in progress must not carry over to the new
    // ones.
    dragging_ = -1;
    if (!marks_ || selected_ >= marks_->count()) selected_ = -1;
    setView(viewStart_, viewSpan_);
    update();
}

// An index out of range clears the selection. No signal is sent from here, so the owner can set
// the selection without hearing its own change back; select() is the variant that signals.
void WaveformView::setSelected(int line) {
    if (!marks_ || line < 0 || line >= marks_->count()) line = -1;
    if (line == selected_) return;
    selected_ = line;
    if (line >= 0) ensureVisible(marks_->start(line));
    update();
}

void WaveformView::setPlayhead(qint64 ms) {
    if (ms == playhead_) return;
    playhead_ = ms;
    // Scrolls only once the playhead has left the view. With 0 to 20000 shown, 20001 moves the
    // start to 5001, if the recording is long enough, which leaves 5000 ms ahead before the next
    // jump.
    if (ms >= 0 && (ms < viewStart_ || ms > viewStart_ + viewSpan_)) ensureVisible(ms);
    update();
}

// Takes the longest of the peaks' length, the marks' length and the last mark's end, so the view
// can reach the marks even without peaks.
qint64 WaveformView::totalMs() const {
    qint64 total = peaks_ ? peaks_->durationMs() : 0;
    if (marks_) {
        total = std::max(total, marks_->durationMs());
        if (!marks_->empty()) total = std::max(total, marks_->end(marks_->count() - 1));
    }
    return total;
}

void WaveformView::setView(qint64 startMs, qint64 spanMs) {
    const qint64 total = totalMs();
    // The shortest view wins over the total: a recording of 1200 ms is still shown in 2000 ms.
    // With a total of 0 the span asked for has no upper limit.
    const qint64 span = std::max(kShortestViewMs, total > 0 ? std::min(spanMs, total) : spanMs);
    // Stops at the end of the recording: with a total of 60000 and a span of 20000, a start of
    // 55000 becomes 40000. When the span exceeds the total, the start is 0.
    const qint64 start = std::clamp<qint64>(startMs, 0, std::max<qint64>(0, total - span));
    if (start == viewStart_ && span == viewSpan_) return;
    viewStart_ = start;
    viewSpan_ = span;
    update();
    Q_EMIT viewChanged();
}

void WaveformView::zoom(double factor) {
    const qint64 centre =
        selected_ >= 0 && marks_ ? marks_->start(selected_) : viewStart_ + viewSpan_ / 2;
    const auto span = qint64(std::llround(double(viewSpan_) * factor));
    // Keeps the centre at the same share of the width. From a view of 0 to 20000 with the mark at
    // 5000, a factor of 0.8 gives a span of 16000 and a start of 1000, so the mark stays a quarter
    // of the way in, unless setView() has to shift the start.
    const double share = double(centre - viewStart_) / double(std::max<qint64>(1, viewSpan_));
    setView(centre - qint64(share * double(span)), span);
}

void WaveformView::ensureVisible(qint64 ms) {
    // An eighth of the span at either edge counts as out of sight. Going left, the time lands one
    // margin from the left edge; going right, two margins from the right edge.
    const qint64 margin = viewSpan_ / 8;
    if (ms < viewStart_ + margin)
        setView(ms - margin, viewSpan_);
    else if (ms > viewStart_ + viewSpan_ - margin)
        setView(ms - viewSpan_ + 2 * margin, viewSpan_);
}

int WaveformView::xOf(qint64 ms) const {
    // In a view of 0 to 20000 on 800 pixels, 5000 ms falls at x = 200. A pixel is then worth 25
    // ms, so going through msAt() and back does not keep the exact time.
    const double share = double(ms - viewStart_) / double(std::max<qint64>(1, viewSpan_));
    return int(std::lround(share * width()));
}

qint64 WaveformView::msAt(int x) const {
    const double share = double(x) / double(std::max(1, width()));
    return viewStart_ + qint64(std::llround(share * double(viewSpan_)));
}

int WaveformView::markNear(int x) const {
    if (!marks_) return -1;
    int best = -1;
    // One more than the reach, so that a mark exactly kGrabPixels away still passes the strict
    // comparison below.
    int bestDistance = kGrabPixels + 1;
    for (int i = 0; i < marks_->count(); ++i) {
        const int d = std::abs(xOf(marks_->start(i)) - x);
        // The selected mark wins a tie: two marks drawn as one stay reachable.
        if (d < bestDistance || (d == bestDistance && i == selected_)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void WaveformView::select(int line) {
    if (line == selected_) return;
    setSelected(line);
    // Sends the stored value, since setSelected() may have turned the line asked for into -1.
    Q_EMIT selectedChanged(selected_);
}

// Later layers cover earlier ones: the selected span lies under the wave, the playhead over the
// marks.
void WaveformView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    if (marks_ && selected_ >= 0) {
        const int x0 = xOf(marks_->start(selected_));
        const int x1 = xOf(marks_->end(selected_));
        p.fillRect(
            QRect(x0, kLabelHeight, std::max(1, x1 - x0), height() - kLabelHeight - kRulerHeight),
            kSpan);
    }
    paintWave(p);
    paintMarks(p);
    if (playhead_ >= 0) {
        p.setPen(QPen(kPlayhead, 2));
        const int x = xOf(playhead_);
        p.drawLine(x, kLabelHeight, x, height() - kRulerHeight);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WaveformView::paintWave(QPainter& p) const {
    const int top = kLabelHeight;
    const int bottom = height() - kRulerHeight;
    const double mid = (top + bottom) / 2.0;
    const double half = (bottom - top) / 2.0 - 1;
    p.setPen(QColor(0xd0, 0xd0, 0xd0));
    p.drawLine(0, int(mid), width(), int(mid));
    if (peaks_ && !peaks_->empty()) {
        p.setPen(kWave);
        for (int x = 0; x < width(); ++x) {
            // A column takes the range of samples up to the next pixel's time, so short peaks are
            // not skipped when zoomed out.
            const Peaks::Range r = peaks_->over(msAt(x), msAt(x + 1));
            // y grows downwards, so the high value gives the upper end of the stroke.
            const auto y0 = int(std::lround(mid - double(r.high) * half));
            const auto y1 = int(std::lround(mid - double(r.low) * half));
            p.drawLine(x, y0, x, std::max(y0, y1));
        }
    }
    // The ruler: a tick each second, or fewer when zoomed out.
    p.setPen(palette().text().color());
    p.drawLine(0, bottom, width(), bottom);
    qint64 step = 1000;
    // Widens the step from 1 s to 5, 10, 20, 40 s and so on until there is about one label per 60
    // pixels. At 600 pixels and 60000 ms the limit is 10: 60 and 12 are too many, and 10 s gives
    // 6.
    while (viewSpan_ / step > std::max(2, width() / 60))
        step *= step == 1000 ? 5 : 2;
    // Starts at a multiple of the step at or before the left edge, so ticks keep their times while
    // scrolling: a start of 12300 with a step of 5000 begins at 10000.
    for (qint64 t = (viewStart_ / step) * step; t <= viewStart_ + viewSpan_; t += step) {
        const int x = xOf(t);
        p.drawLine(x, bottom, x, bottom + 4);
        p.drawText(QRect(x + 2, bottom, 60, kRulerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   clock(t));
    }
}

void WaveformView::paintMarks(QPainter& p) const {
    if (!marks_) return;
    const int bottom = height() - kRulerHeight;
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    p.setFont(small);
    for (int i = 0; i < marks_->count(); ++i) {
        const int x = xOf(marks_->start(i));
        // A mark just off the left edge is still painted because its number reaches to the right
        // of it.
        if (x < -40 || x > width() + 1) continue;
        const bool chosen = i == selected_;
        p.setPen(QPen(chosen ? kChosen : kMark, chosen ? 3 : 1));
        p.drawLine(x, 0, x, bottom);
        p.setPen(chosen ? kChosen : kMark);
        p.drawText(QRect(x + 3, 0, 40, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(i + 1));
    }
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const int x = int(event->position().x());
    dragging_ = markNear(x);
    // A mark within reach is taken for dragging; elsewhere the press only selects, and dragging_
    // stays -1.
    if (dragging_ >= 0)
        select(dragging_);
    else if (marks_)
        select(marks_->lineAt(msAt(x)));
}

void WaveformView::mouseMoveEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    // Mouse tracking delivers moves without a button held too, so the button is checked and not
    // only dragging_.
    if (dragging_ >= 0 && marks_ && (event->buttons() & Qt::LeftButton)) {
        const qint64 before = marks_->start(dragging_);
        // The place returned is compared with the old one, so a move that changes nothing sends no
        // signal.
        if (marks_->move(dragging_, msAt(x)) != before) {
            update();
            Q_EMIT markMoved(dragging_);
        }
        return;
    }
    setCursor(markNear(x) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void WaveformView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = -1;
    QWidget::mouseReleaseEvent(event);
}

void WaveformView::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units. Smaller deltas divide to 0 and the event is left to the parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return event->ignore();
    // Zooming compounds by notch: two forward give 0.64, one back gives 1.25. Without Ctrl a notch
    // scrolls by a tenth of the span.
    if (event->modifiers() & Qt::ControlModifier)
        zoom(std::pow(0.8, steps));
    else
        setView(viewStart_ - steps * viewSpan_ / 10, viewSpan_);
    event->accept();
}

void WaveformView::keyPressEvent(QKeyEvent* event) {
    const bool large = event->modifiers() & Qt::ShiftModifier;
    const qint64 step = large ? kLargeStepMs : kSmallStepMs;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (marks_ && selected_ >= 0) {
            const qint64 before = marks_->start(selected_);
            if (marks_->nudge(selected_, event->key() == Qt::Key_Left ? -step : step) != before) {
                ensureVisible(marks_->start(selected_));
                update();
                Q_EMIT markMoved(selected_);
            }
        }
        return event->accept();
    case Qt::Key_Space:
        if (selected_ >= 0) Q_EMIT playFromMarkRequested(selected_);
        return event->accept();
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (marks_ && marks_->count() > 0) {
            // With nothing selected (-1), Down gives 0 and Up gives -2, which is clamped to 0, so
            // both choose the first line.
            const int next = selected_ + (event->key() == Qt::Key_Up ? -1 : 1);
            select(std::clamp(next, 0, marks_->count() - 1));
        }
        return event->accept();
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace atelier::window
