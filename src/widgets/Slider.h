// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/FocusCue.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QMouseEvent;

namespace widgets {

// Direction in which a drag of the thumb is read.
enum TSliderOrientation : std::uint8_t { slHorizontal = 0, slVertical = 1 };

// A rectangle by its four edges. Right and Bottom lie just outside it, so Right - Left is the
// width and a rectangle with Left == Right contains no point.
struct EdgeRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;

    bool contains(int x, int y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
    bool operator==(const EdgeRect&) const = default;
};

// A self-drawn slider: a track picture with a thumb picture over it, an integer Position
// between Minimum and Maximum, and a thumb the user drags with the left button.
//
// Everything is composed into the off-screen Buffer (the track, then the thumb in its current
// look) and reaches the screen in one copy with no erase. A Position change is painted at once
// (repaint of this control alone) when it moves the thumb; a write from the program that leaves
// the thumb on the same pixel paints nothing, since in a window that holds the web view every
// paint composes the whole window. Orientation, Minimum and Maximum schedule a paint; picture
// writes only recompose, and show at the next paint.
//
// Pictures are drawn at their own size. A picture without an alpha channel is opaque; give a
// picture an alpha channel to make parts of it transparent.
//
// The thumb always travels along the Buffer's width with its top on row 0, whatever the
// orientation: slVertical only changes how a drag is read (vertical pointer motion scaled by the
// difference of the track's and the thumb's heights, moving up raises the value).
//
// It takes no focus unless its owner gives it a focus policy. Focused, the arrow keys move it by
// SingleStep, Page Up and Page Down by PageStep, Home and End to its ends, each move ending as a
// drag does (OnChange, then Change); a dotted focus rectangle marks it once the keyboard brought
// the focus there.
//
// The owner sizes the control; it never sizes itself. Arithmetic is that of 32-bit signed
// integers, wrapping: a range whose span times a distance in pixels does not fit in 32 bits is
// not supported (it gives wrong positions, never a crash).
class TSlider : public QWidget {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(TSlider* sender)>;
    using MouseEvent = std::function<void(TSlider* sender, const QMouseEvent& event)>;

    explicit TSlider(QWidget* parent = nullptr);
    ~TSlider() override;

    // Look pictures: none (std::nullopt) until written. Each write stores a copy.
    // Writing a null image to ThumbNormal or Track is ignored: their sizes define the Buffer and
    // the thumb's travel. Writing a null image to ThumbHighlighted or ThumbClicked stores an
    // empty picture: that look then draws nothing over the track.
    // A ThumbNormal write also fills ThumbHighlighted and ThumbClicked while they are none.
    void setThumbNormal(const QImage& picture);
    const std::optional<QImage>& ThumbNormal() const { return thumbNormal_; }
    void setThumbHighlighted(const QImage& picture);
    const std::optional<QImage>& ThumbHighlighted() const { return thumbHighlighted_; }
    void setThumbClicked(const QImage& picture);
    const std::optional<QImage>& ThumbClicked() const { return thumbClicked_; }
    void setTrack(const QImage& picture);
    const std::optional<QImage>& Track() const { return track_; }

    void setOrientation(TSliderOrientation orientation);
    TSliderOrientation Orientation() const { return orientation_; }
    // A new Minimum above Position (or a new Maximum below it) moves Position to it first.
    void setMinimum(qint32 value);
    qint32 Minimum() const { return minimum_; }
    void setMaximum(qint32 value);
    qint32 Maximum() const { return maximum_; }
    // Raised to Minimum, then lowered to Maximum (so Maximum wins when Minimum > Maximum).
    // Never fires OnChange.
    void setPosition(qint32 value) { movePosition(value, false); }
    qint32 Position() const { return position_; }

    // Moves Position as the user does (keys, a screen reader): OnChange and Change follow when
    // it changed.
    void moveTo(qint32 value);
    // Steps of the keys: arrows and Page Up / Page Down (at least 1).
    void setSingleStep(qint32 step) { singleStep_ = qMax(1, step); }
    qint32 singleStep() const { return singleStep_; }
    void setPageStep(qint32 step) { pageStep_ = qMax(1, step); }
    qint32 pageStep() const { return pageStep_; }

    // Position in words for a screen reader ("00:01:05 sur 00:03:10"); the number when unset.
    std::function<QString()> AccessibleValueText;
    // True while the focus mark is drawn.
    bool focusMarkShown() const { return cue_.shown(*this); }

    // Fired at the left-button release that ends a drag, after OnMouseUp, when Position then
    // differs from its value at the press.
    NotifyEvent OnChange;
    // Called for every press, move and release the control receives, any button, thumb hit or
    // not, before the slider acts on it.
    MouseEvent OnMouseDown;
    MouseEvent OnMouseMove;
    MouseEvent OnMouseUp;

    // State, read-only from outside.
    bool hovering() const { return Hovering; }
    bool dragging() const { return Dragging; }
    QPoint grabPoint() const { return GrabPoint; }
    qint32 grabPosition() const { return GrabPosition; }
    const QImage& buffer() const { return Buffer; }
    // The Buffer's intended size: an image with a zero side holds no pixels, so the width taken
    // from Track survives here until ThumbNormal gives the height, and the other way round.
    QSize bufferSize() const { return bufferSize_; }
    EdgeRect thumbRect() const { return ThumbRect; }

Q_SIGNALS:
    // Emitted right after OnChange, under the same condition.
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Rebuilds Buffer and ThumbRect from the pictures, the range and the look.
    void Compose();
    // Puts Buffer on screen now.
    void PaintBuffer();
    // Position := value (clamped); painted when the thumb moved, or at every change for a drag.
    void movePosition(qint32 value, bool dragging);
    void resizeBuffer(QSize size);
    static QPoint pointOf(const QMouseEvent& event);

    bool Hovering = false;
    bool Dragging = false;
    QPoint GrabPoint{0, 0};
    qint32 GrabPosition = 0;
    QImage Buffer;
    QSize bufferSize_{0, 0};
    EdgeRect ThumbRect;

    std::optional<QImage> thumbNormal_;
    std::optional<QImage> thumbHighlighted_;
    std::optional<QImage> thumbClicked_;
    std::optional<QImage> track_;
    TSliderOrientation orientation_ = slHorizontal;
    qint32 minimum_ = 0;
    qint32 maximum_ = 100;
    qint32 position_ = 0;
    qint32 singleStep_ = 1;
    qint32 pageStep_ = 10;
    FocusCue cue_;
};

} // namespace widgets
