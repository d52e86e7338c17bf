// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/FocusCue.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>

namespace widgets {

// A flat glyph button, 25 x 25 by default: no frame at rest, a raised one-pixel frame while the
// pointer is over it, a lowered frame while pressed with the face shifted one pixel right and
// down. The glyph is drawn centred, pixels of the colour of its bottom-left pixel left out; a
// caption (setText) is drawn centred in the button's font. A checkable button shows its checked
// state as pressed. It shows the hand pointer.
//
// It takes no focus unless its owner gives it a focus policy; focused, Space or Enter presses it,
// and a dotted focus rectangle marks it once the keyboard brought the focus there. A screen
// reader knows it by its hint: a hint "Name (Key)" names it "Name" and describes it by "Key".
class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    void setGlyph(const QImage& glyph);
    const QImage& glyph() const { return glyph_; }

    void setTextColor(const QColor& color);
    QColor textColor() const { return textColor_; }

    // True while the pointer is over the button.
    bool isHovered() const { return hovered_; }

    QSize sizeHint() const override;

    // True while the focus mark is drawn.
    bool focusMarkShown() const { return cue_.shown(*this); }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage glyph_;
    QImage keyed_; // the glyph with its background colour made transparent
    QColor textColor_;
    bool hovered_ = false;
    FocusCue cue_;
};

} // namespace widgets
