// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>

namespace widgets {

// Holds a picture and draws it unscaled at its top-left corner; the rest of the box shows what
// lies beneath. With auto size on it takes the picture's size whenever a picture is set; with
// transparency on, pixels of the colour of the picture's bottom-left pixel are not drawn.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }

    void setTransparent(bool on);
    bool isTransparent() const { return transparent_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QImage picture_;
    QImage shown_; // the picture as drawn, keyed out when transparent
    bool autoSize_ = false;
    bool transparent_ = false;
};

} // namespace widgets
