// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/Places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace atelier::window {
namespace {
// Looks up files on disk relative to the running program first, then in system-wide places.
// Nothing is cached, so each call sees the disk as it is, and an empty string tells the caller
// that nothing was found.
const QString kGuide = QStringLiteral("guide-enseignant.md");
}

QString stationProgram() {
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vellacor"));
    const QFileInfo info(beside);
    // A directory can carry the executable bit too, hence both tests.
    if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("vellacor"));
}

QStringList guideCandidates() {
    const QDir prefix(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QStringList places{
        prefix.filePath(QStringLiteral("share/doc/vellacor/") + kGuide),
        prefix.filePath(QStringLiteral("share/vellacor/") + kGuide),
        QStringLiteral("/usr/share/doc/vellacor/") + kGuide,
        QStringLiteral("/usr/share/vellacor/") + kGuide,
    };
#ifdef VELLACOR_SOURCE_DIR
    places << QStringLiteral(VELLACOR_SOURCE_DIR "/docs/") + kGuide;
#endif
    // Resolving ".." first lets duplicates match: for a program in /usr/bin, the prefix paths
    // become the same as the /usr/share ones.
    for (QString& p : places)
        p = QDir::cleanPath(p);
    places.removeDuplicates();
    return places;
}

QString teacherGuide() {
    for (const QString& p : guideCandidates())
        if (QFileInfo(p).isFile()) return p;
    return {};
}

} // namespace atelier::window
