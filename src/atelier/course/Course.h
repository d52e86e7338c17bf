// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <vector>

// What a teacher makes in the workshop: a course of lessons, each a recording
// with its timed lines. Plain values, no widget; the window edits them, the
// writer turns them into a content folder and the reader brings one back.
namespace atelier {

// One line of a lesson: what is said, by whom, and where in the recording.
struct CueLine {
    QString speaker; // empty when the line names none
    QString text;    // "Phrase 3" when the lesson has no text
    qint64 startMs = 0;
    qint64 endMs = 0;
};

struct VocabularyEntry {
    QString word;    // as in the lesson, English
    QString meaning; // French
};

struct Lesson {
    QString title;              // shown in the station's list and on the page
    QString source;             // the recording: the teacher's file, or the course's own MP3
    QString text;               // as the teacher typed it: one line a sentence, "Name: text"
    std::vector<CueLine> lines; // in order of start
    QString picture;            // a picture file to show on the page; empty: none
    std::vector<VocabularyEntry> vocabulary;
    // The lesson's folder in the course it was read from or last written to;
    // empty for a lesson not yet exported.
    QString folder;
};

struct Course {
    QString title; // the window's title ([Titres] principal)
    QString listHeading = QStringLiteral("Choisis une leçon"); // [Titres] liste
    QString authors;          // the authors' mail address; empty: the mail button does nothing
    bool learnerTools = true; // [General] outils_eleve
    std::vector<Lesson> lessons;
};

} // namespace atelier
