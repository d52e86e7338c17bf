// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace atelier::fileops {
namespace {

// Brings files up to date while leaving alone those whose bytes are already right. Both writers
// clear the destination with refuseNonFile(), compare it through holds(), and only on a difference
// write a QSaveFile, whose commit() puts the finished temporary file in place. Reads go in chunks
// of 1 MiB, so a long recording is not loaded whole.
constexpr qint64 kChunk = 1 << 20;

Done failed(const QString& path, const QString& why) {
    return {
        Outcome::Failed,
        QStringLiteral("Impossible d'écrire « %1 » : %2.").arg(QFileInfo(path).fileName(), why)};
}

// Whether `path` is a regular file of `size` bytes whose bytes `next` gives,
// chunk by chunk.
template <typename Next> bool holds(const QString& path, qint64 size, Next next) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != size) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The sizes already match, so an empty read before `size` is reached means the file failed or
    // shrank; returning false also keeps the loop from spinning. With size 0 the loop is skipped
    // and the files count as equal.
    for (qint64 done = 0; done < size;) {
        const QByteArray mine = file.read(kChunk);
        const QByteArray theirs = next(mine.size());
        if (mine.isEmpty() || mine != theirs) return false;
        done += mine.size();
    }
    return true;
}

// A link in the place of a file is taken away, never written through: the
// folder may come from anyone.
Done refuseNonFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && !QFile::remove(path))
        return failed(path, QStringLiteral("un lien porte ce nom et ne peut pas être retiré"));
    // QFileInfo caches what it read, so this still answers true after the link is removed, and the
    // path is now free.
    if (info.isSymLink()) return {};
    if (info.exists() && !info.isFile())
        return failed(path, QStringLiteral("un dossier ou un fichier spécial porte déjà ce nom"));
    return {};
}

} // namespace

Done writeIfChanged(const QString& path, const QByteArray& bytes) {
    // Has to precede holds(), which follows links and would accept a link to a file with equal
    // bytes.
    if (Done d = refuseNonFile(path); d.outcome == Outcome::Failed) return d;
    qint64 at = 0;
    // `at` carries the position from one call to the next, so each part lines up with the chunk
    // just read from disk.
    if (holds(path, bytes.size(), [&](qsizetype n) {
            const QByteArray part = bytes.mid(at, n);
            at += n;
            return part;
        }))
        return {};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed(path, file.errorString());
    // Leaving before a successful commit() discards the temporary file, and the earlier content
    // stays in place.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return failed(path, file.errorString());
    return {Outcome::Written, {}};
}

Done copyIfChanged(const QString& from, const QString& to) {
    // Comes before refuseNonFile(), which would delete the source itself if both paths named the
    // same link.
    if (sameFile(from, to)) return {};
    if (Done d = refuseNonFile(to); d.outcome == Outcome::Failed) return d;
    QFile source(from);
    if (!QFileInfo(from).isFile() || !source.open(QIODevice::ReadOnly))
        return {Outcome::Failed, QStringLiteral("Impossible de lire « %1 » : %2.")
                                     .arg(QFileInfo(from).fileName(), source.errorString())};
    if (holds(to, source.size(), [&](qsizetype n) { return source.read(n); })) return {};
    // The comparison has moved the read position, perhaps only part of the way, so the copy starts
    // again from the first byte.
    source.seek(0);
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return failed(to, target.errorString());
    while (!source.atEnd()) {
        const QByteArray part = source.read(kChunk);
        if (part.isEmpty() && source.error() != QFileDevice::NoError)
            return {Outcome::Failed, QStringLiteral("Impossible de lire « %1 » : %2.")
                                         .arg(QFileInfo(from).fileName(), source.errorString())};
        if (target.write(part) != part.size()) return failed(to, target.errorString());
    }
    if (!target.commit()) return failed(to, target.errorString());
    return {Outcome::Written, {}};
}

bool sameFile(const QString& a, const QString& b) {
#ifdef Q_OS_UNIX
    // The same device and inode: a folder that ignores letter case (a USB
    // stick) gives one file under two spellings.
    struct stat sa {};
    struct stat sb {};
    // stat() fails on a missing path, so a destination not yet created is never the same file.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path; without the first test two missing files would
    // look identical.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
#endif
}

QString asideName(const QString& path) {
    const QFileInfo info(path);
    // Only the last extension is split off: "notes.fr.htm" gives "notes.fr (avant l'atelier).htm".
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1;; ++n) {
        const QString tag = n == 1 ? QStringLiteral(" (avant l'atelier)")
                                   : QStringLiteral(" (avant l'atelier %1)").arg(n);
        const QString candidate = info.dir().filePath(stem + tag + suffix);
        // exists() follows links and says no for a broken one, hence the second test. The name is
        // found, not reserved.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

} // namespace atelier::fileops
