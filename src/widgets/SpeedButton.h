#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

namespace widgets {

// A flat glyph button, 25 x 25 by default: no frame at rest, a raised one-pixel frame while the
// pointer is over it, a lowered frame while pressed with the face shifted one pixel right and
// down. The glyph is drawn centred, pixels of the colour of its bottom-left pixel left out; a
// caption (setText) is drawn centred in the button's font. A checkable button shows its checked
// state as pressed. It takes no keyboard focus and
// shows the hand pointer.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage glyph_;
    QImage keyed_; // the glyph with its background colour made transparent
    QColor textColor_;
    bool hovered_ = false;
};

} // namespace widgets
