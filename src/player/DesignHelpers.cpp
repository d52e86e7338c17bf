// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/DesignHelpers.h"

namespace design {

// Builds fonts sized in pixels, not points, and loads bitmaps from the resources by bare name,
// giving a null image when none can be read.
QFont typeface(const QString& family, int pixelHeight, bool bold, bool italic) {
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QImage picture(const QString& name) {
    return QImage(QStringLiteral(":/pictures/") + name + QStringLiteral(".bmp"));
}

} // namespace design
