// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/CueFile.h"

#include "atelier/course/CoursePages.h"

#include <algorithm>

namespace atelier::cuefile {
namespace {

// Builds a WebVTT file from cues. ordered() has to run first, because bytesFor() writes the cues
// in the sequence and with the times it is given, and numbers them by position. Times are in
// milliseconds: 3723045 comes out as 01:02:03.045.
QString time(qint64 ms) {
    const qint64 hours = ms / 3600000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

std::vector<CueLine> ordered(std::vector<CueLine> lines) {
    for (CueLine& line : lines) {
        line.startMs = qMax<qint64>(line.startMs, 0);
        // Compares with the start already clamped above: a cue from -50 to -20 becomes 0 to 0.
        line.endMs = qMax(line.endMs, line.startMs);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CueLine& a, const CueLine& b) { return a.startMs < b.startMs; });
    return lines;
}

QByteArray bytesFor(const std::vector<CueLine>& lines) {
    QString text = QStringLiteral("WEBVTT\n");
    for (size_t i = 0; i < lines.size(); ++i) {
        QString words = lines[i].text.simplified();
        words.replace(QLatin1String("-->"), QLatin1String("->"));
        text += u'\n' + pages::cueId(qsizetype(i)) + u'\n' + time(lines[i].startMs) +
                QLatin1String(" --> ") + time(lines[i].endMs) + u'\n';
        // A cue without words still gets its id and times, so later ids stay in step with their
        // index.
        if (!words.isEmpty()) text += words + u'\n';
    }
    return text.toUtf8();
}

} // namespace atelier::cuefile
