// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A folder's recordings in the order a teacher reads their names.
#include "atelier/media/AudioFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace atelier::media {

// Walks both names together, comparing runs of digits as numbers and other characters one by one
// without case. "Leçon 2" comes before "Leçon 10" because its run is shorter. Runs of any length
// work, as they are never converted to an integer.
bool readingOrder(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros aside, a longer run of digits is the larger number.
            QStringView x = QStringView(a).mid(i, ei - i);
            QStringView y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size()) return x.size() < y.size();
            if (const int c = x.compare(y); c != 0) return c < 0;
            // Equal numbers are stepped over whole, so "02b" and "2b" go on to compare "b" with
            // "b".
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // One name has run out: the one with less left comes first, "Leçon" before "Leçon 2". Names
    // still equal, such as "02" and "2", are settled by their raw text, so that different names
    // never tie and the sort is repeatable.
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    return a < b;
}

QStringList recordingsInFolder(const QString& folder) {
    QStringList found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files, QDir::NoSort))
        if (entry.isFile() && isAudioName(entry.fileName())) found += entry.absoluteFilePath();
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return readingOrder(QFileInfo(a).fileName(), QFileInfo(b).fileName());
    });
    return found;
}

} // namespace atelier::media
