// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"
#include "atelier/window/Peaks.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace atelier::window {

// A lesson's recording as the window holds it: the analysis (mono floats,
// for the player and the aligner) and its summary for the waveform.
struct Recording {
    std::shared_ptr<const std::vector<float>> samples;
    int rate = 0;
    std::shared_ptr<const Peaks> peaks;
    qint64 durationMs() const { return peaks ? peaks->durationMs() : 0; }
};

// One lesson of the course being made, with what the window knows of it.
struct LessonItem {
    enum class Stage {
        Waiting, // its recording not read yet
        Reading, // being read or aligned
        Ready,   // its recording read (lines may still be empty)
        Failed,  // refused: `problem` says why
    };
    quint64 id = 0; // stays the same while lessons are added, moved, removed
    Lesson lesson;
    bool titleTyped = false; // the teacher's title: a tag does not replace it
    Stage stage = Stage::Waiting;
    QString problem; // the last refusal, in French
    std::shared_ptr<const Recording> recording;
};

// The course being made: its settings and its lessons in order. No widget:
// the window shows it, the jobs read copies of it.
class CourseDraft {
public:
    Course settings; // everything but the lessons
    std::vector<LessonItem> items;

    // A lesson for the recording `path`: its title from the file name, its
    // text from a .txt file of the same name beside it. Returns its id.
    quint64 add(const QString& path);
    // A lesson read from a course (its lines already timed).
    quint64 add(Lesson lesson);
    LessonItem* find(quint64 id);
    int indexOf(quint64 id) const;
    void remove(quint64 id);
    // Moves the lesson by `delta` places; false when it cannot go further.
    bool move(quint64 id, int delta);
    void clear();

    // The settings with the lessons in order, as the course writer takes it.
    Course course() const;
    // The lessons' ids, in order: what course() lists.
    std::vector<quint64> ids() const;
    // Takes back what an export wrote into the lessons: their folders and
    // sources. `ids` are those of the exported lessons, in their order; a
    // lesson removed meanwhile is skipped.
    void takeExported(const Course& exported, const std::vector<quint64>& ids);

private:
    quint64 next_ = 1;
};

// Everything of a course an export writes, as one string: equal strings, the
// same course. Tells whether the teacher changed anything since.
QString fingerprint(const Course& course);

// The lines' words and speakers brought up to date with `text` when it still
// has as many lines, their marks kept: a typo fixed after the timing needs no
// new timing. False (nothing changed) when the counts differ.
bool retext(std::vector<CueLine>& lines, const QString& text);

// A lesson's title from its file's name: "03 - The_market.mp3" gives "The
// market" (a leading number taken off when a title follows it, underscores as
// spaces).
QString titleFromFileName(const QString& path);

// The text beside a recording: "lesson.txt" (any letter case of the
// ending) for "lesson.mp3", a regular file of at most 1 MB, read as UTF-8 or
// else Windows-1252. Empty when there is none.
QString textBeside(const QString& path);

// The recordings that dropped files and folders stand for: audio files as
// they are, a folder's audio files (not its subfolders') in name order.
// Other files are left out; `ignored` (when given) gets their names.
QStringList recordingsIn(const QStringList& paths, QStringList* ignored = nullptr);

} // namespace atelier::window
