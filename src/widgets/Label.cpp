// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Label.h"

#include "widgets/Accessible.h"
#include "widgets/Classic.h"

#include <QPainter>

namespace widgets {

Label::Label(QWidget* parent) : QWidget(parent), textColor_(classic::windowText) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    installAccessibleInterfaces();
}

void Label::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    update();
}

QString Label::displayedText() const {
    // Same rule as the text drawing: an `&` is dropped and the character after it kept as is,
    // so `&&` leaves one `&` and a final lone `&` disappears.
    QString out;
    out.reserve(text_.size());
    for (qsizetype i = 0; i < text_.size(); ++i) {
        if (text_.at(i) == u'&') {
            ++i;
            if (i == text_.size()) break;
        }
        out.append(text_.at(i));
    }
    return out;
}

void Label::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Label::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void Label::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(textColor_);
    p.drawText(rect(), int(alignment_ | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextShowMnemonic,
               text_);
}

} // namespace widgets
