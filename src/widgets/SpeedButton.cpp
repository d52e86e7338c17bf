// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/SpeedButton.h"

#include "widgets/Accessible.h"
#include "widgets/Classic.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace widgets {

namespace {

constexpr int captionFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
constexpr int glyphSpacing = 4; // between glyph and caption when a button has both

// The classic disabled look: the glyph's shape embossed, white shadow under grey.
void drawDisabledGlyph(QPainter& p, const QPoint& at, const QImage& keyed) {
    QImage shape = keyed;
    for (const QColor& c : {classic::highlight, classic::shadow}) {
        QPainter sp(&shape);
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(shape.rect(), c);
        sp.end();
        p.drawImage(c == classic::highlight ? at + QPoint(1, 1) : at, shape);
    }
}

} // namespace

SpeedButton::SpeedButton(QWidget* parent)
    : QAbstractButton(parent), textColor_(classic::windowText) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    resize(25, 25);
    installAccessibleInterfaces();
}

void SpeedButton::setGlyph(const QImage& glyph) {
    glyph_ = glyph;
    keyed_ = classic::keyOutBottomLeft(glyph_);
    update();
}

void SpeedButton::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

QSize SpeedButton::sizeHint() const {
    return {25, 25};
}

void SpeedButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool SpeedButton::event(QEvent* event) {
    // The hint names the button for a screen reader, whenever it changes.
    if (event->type() == QEvent::ToolTipChange) {
        setAccessibleName(hintName(toolTip()));
        const QString key = hintKey(toolTip());
        if (!key.isEmpty()) setAccessibleDescription(key);
    }
    return QAbstractButton::event(event);
}

void SpeedButton::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    QAbstractButton::focusInEvent(event);
    update();
}

void SpeedButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void SpeedButton::keyPressEvent(QKeyEvent* event) {
    cue_.key();
    update();
    // Space presses on its own (down at the press, a click at the release); Enter, of the main
    // keyboard or the keypad, clicks.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter) {
        if (!event->isAutoRepeat() && isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
    cue_.mouse();
    QAbstractButton::mousePressEvent(event);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A checked button (a tool that is on) stays down, as a pressed one.
    const bool down = isDown() || isChecked();
    if (down)
        classic::drawEdge(p, rect(), classic::shadow, classic::highlight);
    else if (hovered_ && isEnabled())
        classic::drawEdge(p, rect(), classic::highlight, classic::shadow);

    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
    const QString caption = text();
    const QSize glyphSize = keyed_.size();
    p.setFont(font());
    const QSize captionSize =
        caption.isEmpty() ? QSize(0, 0) : p.fontMetrics().size(captionFlags, caption);
    const int gap = !keyed_.isNull() && !caption.isEmpty() ? glyphSpacing : 0;
    const int total = glyphSize.width() + gap + captionSize.width();
    const int left = (width() - total) / 2;

    if (!keyed_.isNull()) {
        const QPoint at = QPoint(left, (height() - glyphSize.height()) / 2) + shift;
        if (isEnabled())
            p.drawImage(at, keyed_);
        else
            drawDisabledGlyph(p, at, keyed_);
    }
    if (!caption.isEmpty()) {
        QRect box(left + glyphSize.width() + gap, 0, captionSize.width(), height());
        if (keyed_.isNull()) box = rect();
        box.translate(shift);
        if (isEnabled()) {
            p.setPen(textColor_);
            p.drawText(box, captionFlags, caption);
        } else {
            p.setPen(classic::highlight);
            p.drawText(box.translated(1, 1), captionFlags, caption);
            p.setPen(classic::shadow);
            p.drawText(box, captionFlags, caption);
        }
    }
    // Inside the edge, around the glyph; it stays in place while the face is shifted.
    if (cue_.shown(*this)) classic::drawFocusRect(p, rect().adjusted(2, 2, -2, -2));
}

} // namespace widgets
