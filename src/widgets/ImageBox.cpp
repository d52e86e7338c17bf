// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/ImageBox.h"

#include "widgets/Classic.h"

#include <QPainter>

namespace widgets {

// Keeps the picture as given beside the version to draw, which refresh derives again when the
// picture or the transparency changes, so painting only copies.
ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageBox::setPicture(const QImage& picture) {
    picture_ = picture;
    if (autoSize_) resize(picture_.size());
    refresh();
}

// Turning it off keeps the current size.
void ImageBox::setAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_) resize(picture_.size());
}

void ImageBox::setTransparent(bool on) {
    if (transparent_ == on) return;
    transparent_ = on;
    refresh();
}

void ImageBox::refresh() {
    // picture_ itself is never keyed, so turning transparency off brings every pixel back.
    shown_ = transparent_ ? classic::keyOutBottomLeft(picture_) : picture_;
    update();
}

void ImageBox::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, shown_);
}

} // namespace widgets
