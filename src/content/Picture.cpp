// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/Picture.h"

#include "content/Paths.h"

#include <QBuffer>
#include <QImageReader>
#include <optional>

namespace content {
namespace {

// Pictures are read whole; beyond this a file is refused.
constexpr qint64 kLargestPicture = 256 * 1024 * 1024;

// The format's name when the bytes decode as one of the formats taken.
QString decode(const QByteArray& bytes, QImage& picture) {
    if (bytes.startsWith("BM"))
        return picture.loadFromData(bytes, "BMP") ? QStringLiteral("BMP") : QString();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    static const QList<QByteArray> kFormats{"png", "jpeg", "gif"};
    if (!kFormats.contains(format)) return {};
    picture = reader.read();
    return picture.isNull() ? QString() : QString::fromLatin1(format).toUpper();
}

} // namespace

PictureLoad loadPicture(const QString& path) {
    PictureLoad load;
    const std::optional<QByteArray> read =
        isFile(path) ? readFile(path, kLargestPicture) : std::nullopt;
    if (!read) {
        load.failure = QStringLiteral("Impossible d'ouvrir le fichier %1").arg(displayName(path));
        return load;
    }
    if (read->isEmpty()) return load;
    load.format = decode(*read, load.picture);
    if (load.format.isEmpty()) {
        load.picture = {};
        load.failure = QStringLiteral("Image bitmap incorrecte : le fichier %1 n'est pas une "
                                      "image BMP, PNG, JPEG ou GIF")
                           .arg(displayName(path));
    }
    return load;
}

} // namespace content
