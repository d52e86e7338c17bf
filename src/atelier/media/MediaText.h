// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// The teacher's messages of the media room, in French, in one place. Files are
// named by their file name, never by their full path.
namespace atelier::media::text {

QString missing(const QString& path);
QString notAFile(const QString& path);
QString unreadable(const QString& path);
QString notARecording(const QString& path);
QString noSound(const QString& path);
QString unknownCoding(const QString& path);
// `heardMs` of `expectedMs` could be read (either may be -1: unknown).
QString damaged(const QString& path, qint64 heardMs = -1, qint64 expectedMs = -1);
QString tooLong(const QString& path, qint64 durationMs);
QString cannotWrite(const QString& target);
QString encoderFailed(const QString& target);
QString conversionStopped(const QString& path);

// "1 h 42 min", "12 min 5 s", "8 s".
QString spokenLength(qint64 ms);

} // namespace atelier::media::text
