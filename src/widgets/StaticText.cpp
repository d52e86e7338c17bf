// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/StaticText.h"

#include "widgets/Accessible.h"
#include "widgets/Classic.h"

#include <QEvent>
#include <QPainter>

namespace widgets {

namespace {

constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;

// Whole-pixel glyph advances, as classic controls measure and draw text: the readouts then
// take their design sizes (eight digits of the 19-pixel bold fixed font are 88 pixels wide).
QFont classicFont(QFont font) {
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

StaticText::StaticText(QWidget* parent) : QFrame(parent), textColor_(classic::windowText) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(border, border, border, border);
    fitToText();
    installAccessibleInterfaces();
}

void StaticText::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    fitToText();
    update();
}

void StaticText::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void StaticText::setAutoSize(bool on) {
    autoSize_ = on;
    fitToText();
}

QSize StaticText::sizeHint() const {
    const QFontMetrics fm(classicFont(font()));
    return {fm.horizontalAdvance(text_) + 2 * border, fm.height() + 2 * border};
}

void StaticText::fitToText() {
    if (autoSize_) resize(sizeHint());
}

void StaticText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fitToText();
    QFrame::changeEvent(event);
}

void StaticText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    classic::drawEdge(p, rect(), classic::shadow, classic::highlight);
    p.setFont(classicFont(font()));
    p.setPen(textColor_);
    p.drawText(contentsRect(), textFlags, text_);
}

} // namespace widgets
