// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// Shared by the classic control suites.
namespace testing {

inline const QColor red{255, 0, 0};
inline const QColor silver{192, 192, 192};
inline const QColor grey{128, 128, 128};
inline const QColor white{255, 255, 255};

// An opaque red surface to put transparent controls on.
class RedBackdrop : public QWidget {
public:
    explicit RedBackdrop(QSize size) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, red);
        setPalette(pal);
        resize(size);
    }
};

inline QImage shot(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor at(const QImage& img, int x, int y) {
    return QColor(img.pixel(x, y));
}

// A picture of `size` in `background` with a filled rectangle of `ink` at `inkRect`.
inline QImage picture(QSize size, const QColor& background, const QRect& inkRect,
                      const QColor& ink) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(background);
    for (int y = inkRect.top(); y <= inkRect.bottom(); ++y)
        for (int x = inkRect.left(); x <= inkRect.right(); ++x)
            img.setPixelColor(x, y, ink);
    return img;
}

} // namespace testing
