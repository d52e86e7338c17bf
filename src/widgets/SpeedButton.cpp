#include "widgets/SpeedButton.h"

#include "widgets/Classic.h"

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
}

} // namespace widgets
