// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

namespace content {

// A picture of the content folder, loaded the way the station takes it: a
// Windows bitmap, or PNG, JPEG or GIF. Other formats Qt happens to read
// (text-based ones among them) are refused, so that a stray text file is
// reported. A file with no bytes is an empty picture, not a failure.
struct PictureLoad {
    QImage picture;
    QString format;  // "BMP", "PNG", "JPEG", "GIF"; empty for an empty file or a failure
    QString failure; // empty when loaded: else the text of the station's error box
    bool ok() const { return failure.isEmpty(); }
};

PictureLoad loadPicture(const QString& path);

} // namespace content
