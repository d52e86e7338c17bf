// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"
#include "atelier/media/AudioFile.h"
#include "atelier/task/TaskControl.h"

#include <QString>
#include <QStringList>

// A course written out as a content folder the station reads, and read back.
namespace atelier {

struct ExportResult {
    QString error;         // why the export stopped, in French; empty when it was done
    QStringList written;   // files written or replaced, relative to the folder
    QStringList unchanged; // files already as they should be, left alone
    QStringList removed;   // files of lessons taken out of the course
    bool ok() const { return error.isEmpty(); }
};

// Writes `course` into `folder` (created when missing): lurn.ini, the home
// page, and per lesson a folder named from its number and title (safe for
// Windows and a CD) holding its MP3 (recordings in other formats converted
// with `mp3`), its WebVTT file, its page and its picture. A file whose bytes
// would not change is not written again, and an MP3 already in the course is
// not encoded again. Lesson folders get their names here: each lesson's
// `folder` and `source` are updated in `course`.
ExportResult exportCourse(Course& course, const QString& folder, const media::Mp3Choice& mp3,
                          const TaskControl& control = {});

struct OpenResult {
    QString error; // in French; empty when the folder was read
    Course course;
    bool ok() const { return error.isEmpty(); }
};

// Reads a course back from a content folder: the settings, and per album its
// MP3, its cues (lines and marks) and, from its page, the speakers, the
// picture and the vocabulary. A folder the workshop did not make is read as
// far as it goes (albums without cues get no lines).
OpenResult openCourse(const QString& folder);

// A name for a file or folder that Windows and a CD take: letters kept
// (accents included), what Windows refuses dropped, spaces kept, trimmed, at
// most 64 characters, never empty.
QString safeName(const QString& title);

} // namespace atelier
