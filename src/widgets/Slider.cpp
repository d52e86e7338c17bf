// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Slider.h"

#include "widgets/Accessible.h"
#include "widgets/Classic.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace widgets {

namespace {

// 32-bit signed arithmetic that wraps like the machine's instead of overflowing: every value is
// formed in 64 bits and narrowed (modulo 2^32 since C++20).
qint32 wrap32(qint64 value) {
    return static_cast<qint32>(value);
}

qint32 add32(qint32 a, qint32 b) {
    return wrap32(qint64{a} + b);
}

qint32 sub32(qint32 a, qint32 b) {
    return wrap32(qint64{a} - b);
}

// a * b / c: the product wrapped to 32 bits, the quotient truncated toward zero. c is not 0.
qint32 mulDiv32(qint32 a, qint32 b, qint32 c) {
    const qint32 product = wrap32(qint64{a} * b);
    return wrap32(qint64{product} / c);
}

} // namespace

TSlider::TSlider(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from Buffer or, outside it, the window colour: nothing beneath is
    // painted first, so a repaint touches this control alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves with no button held decide the highlighted look.
    setMouseTracking(true);
    resize(0, 0);
    installAccessibleInterfaces();
}

TSlider::~TSlider() = default;

void TSlider::setThumbNormal(const QImage& picture) {
    if (picture.isNull()) return;
    thumbNormal_ = picture;
    if (!thumbHighlighted_) setThumbHighlighted(picture);
    if (!thumbClicked_) setThumbClicked(picture);
    resizeBuffer(QSize(bufferSize_.width(), picture.height()));
    Compose();
}

void TSlider::setThumbHighlighted(const QImage& picture) {
    thumbHighlighted_ = picture;
    Compose();
}

void TSlider::setThumbClicked(const QImage& picture) {
    thumbClicked_ = picture;
    Compose();
}

void TSlider::setTrack(const QImage& picture) {
    if (picture.isNull()) return;
    track_ = picture;
    resizeBuffer(QSize(picture.width(), bufferSize_.height()));
    Compose();
}

void TSlider::setOrientation(TSliderOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    Compose();
    update();
}

void TSlider::setMinimum(qint32 value) {
    if (value == minimum_) return;
    minimum_ = value;
    if (position_ < minimum_) setPosition(minimum_);
    Compose();
    update();
}

void TSlider::setMaximum(qint32 value) {
    if (value == maximum_) return;
    maximum_ = value;
    if (position_ > maximum_) setPosition(maximum_);
    Compose();
    update();
}

void TSlider::movePosition(qint32 value, bool dragging) {
    if (value < minimum_) value = minimum_;
    if (value > maximum_) value = maximum_;
    if (value == position_) return;
    position_ = value;
    const EdgeRect before = ThumbRect;
    Compose();
    if (dragging || !(ThumbRect == before)) PaintBuffer();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, position_);
        QAccessible::updateAccessibility(&event);
    }
}

void TSlider::moveTo(qint32 value) {
    const qint32 before = position_;
    movePosition(value, false);
    if (position_ == before) return;
    if (OnChange) OnChange(this);
    Q_EMIT Change();
}

void TSlider::resizeBuffer(QSize size) {
    bufferSize_ = size;
    if (!Buffer.isNull() && Buffer.size() == size) return;
    if (size.isEmpty()) {
        Buffer = QImage();
        return;
    }
    // What the old image held stays where it was; new pixels start black.
    QImage resized(size, QImage::Format_RGB32);
    if (resized.isNull()) { // too large to allocate: nothing is drawn
        Buffer = QImage();
        return;
    }
    resized.fill(Qt::black);
    if (!Buffer.isNull()) {
        QPainter p(&resized);
        p.drawImage(0, 0, Buffer);
    }
    Buffer = resized;
}

void TSlider::Compose() {
    if (minimum_ == maximum_) return;
    if (!track_ || !thumbNormal_) return;

    const qint32 travel = sub32(track_->width(), thumbNormal_->width());
    const qint32 offset = mulDiv32(travel, sub32(position_, minimum_), sub32(maximum_, minimum_));
    ThumbRect = {offset, 0, add32(offset, thumbNormal_->width()), thumbNormal_->height()};

    const std::optional<QImage>* look = &thumbNormal_;
    if (Hovering && !Dragging)
        look = &thumbHighlighted_;
    else if (Dragging)
        look = &thumbClicked_;

    if (Buffer.isNull()) return;
    QPainter p(&Buffer);
    p.drawImage(0, 0, *track_);
    if (*look && !(*look)->isNull()) p.drawImage(offset, 0, **look);
}

void TSlider::PaintBuffer() {
    repaint();
}

void TSlider::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    QRegion rest = event->region();
    if (!Buffer.isNull()) {
        p.drawImage(0, 0, Buffer);
        rest -= QRect(QPoint(0, 0), Buffer.size());
    }
    // Where the control is larger than Buffer, show the window colour rather than stale pixels.
    for (const QRect& r : rest)
        p.fillRect(r, palette().window());
    if (cue_.shown(*this) && !Buffer.isNull())
        classic::drawFocusRect(p, QRect(QPoint(0, 0), Buffer.size()).adjusted(1, 1, -1, -1));
}

void TSlider::keyPressEvent(QKeyEvent* event) {
    cue_.key();
    update();
    // In 64 bits and held to the range: a step past an end stays at the end.
    const qint64 at = position_;
    qint64 to = at;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        to = at - singleStep_;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        to = at + singleStep_;
        break;
    case Qt::Key_PageDown:
        to = at - pageStep_;
        break;
    case Qt::Key_PageUp:
        to = at + pageStep_;
        break;
    case Qt::Key_Home:
        to = minimum_;
        break;
    case Qt::Key_End:
        to = maximum_;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!Dragging) moveTo(static_cast<qint32>(qBound(qint64{minimum_}, to, qint64{maximum_})));
}

void TSlider::focusInEvent(QFocusEvent* event) {
    cue_.focusIn(event->reason());
    QWidget::focusInEvent(event);
    update();
}

void TSlider::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

QPoint TSlider::pointOf(const QMouseEvent& event) {
    const QPointF at = event.position();
    return QPoint(qFloor(at.x()), qFloor(at.y()));
}

void TSlider::mousePressEvent(QMouseEvent* event) {
    cue_.mouse();
    QWidget::mousePressEvent(event);
    if (OnMouseDown) OnMouseDown(this, *event);
    event->accept(); // keep the press, and with it the moves and the release, here

    if (event->button() != Qt::LeftButton) return;
    const QPoint at = pointOf(*event);
    if (!ThumbRect.contains(at.x(), at.y())) return; // no jump toward a press beside the thumb
    Dragging = true;
    GrabPoint = at;
    GrabPosition = position_;
    Compose();
    PaintBuffer();
}

void TSlider::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (OnMouseMove) OnMouseMove(this, *event);
    event->accept();

    const QPoint at = pointOf(*event);
    if (Dragging) {
        if (!track_ || !thumbNormal_) return;
        // Computed afresh from the press point each time, so the thumb never drifts from the
        // pointer; a slider with no travel stays where it was taken.
        qint32 distance = 0;
        qint32 travel = 0;
        if (orientation_ == slHorizontal) {
            distance = sub32(at.x(), GrabPoint.x());
            travel = sub32(track_->width(), thumbNormal_->width());
        } else {
            distance = sub32(GrabPoint.y(), at.y()); // up raises the value
            travel = sub32(track_->height(), thumbNormal_->height());
        }
        const qint32 step = travel == 0 ? 0 : mulDiv32(sub32(maximum_, minimum_), distance, travel);
        movePosition(add32(GrabPosition, step), true);
        return;
    }
    if (ThumbRect.contains(at.x(), at.y())) {
        Hovering = true;
        Compose();
        PaintBuffer();
    } else if (Hovering) {
        Hovering = false;
        Compose();
        PaintBuffer();
    }
}

void TSlider::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (OnMouseUp) OnMouseUp(this, *event);
    event->accept();

    if (event->button() != Qt::LeftButton || !Dragging) return;
    Dragging = false;
    if (position_ != GrabPosition) {
        if (OnChange) OnChange(this);
        Q_EMIT Change();
    }
    Compose();
    PaintBuffer();
}

} // namespace widgets
