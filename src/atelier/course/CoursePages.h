// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The pages the workshop writes (a lesson's index.htm, the course's home
// page), and what can be read back from a lesson's page, ours or anyone's.
namespace atelier::pages {

// The file names a lesson's page stands beside, in its folder; empty: none.
struct LessonFiles {
    QString sound;
    QString cues;
    QString picture;
};

// The id of the cue and of the page's element of line `index` (from 0): "l1".
QString cueId(qsizetype index);

// A lesson's page, UTF-8: its title, its picture, its lines (each a table row
// whose id is its cue's id, with the speaker in a cell of class "qui"), its
// vocabulary, a link back to the home page, a style that prints well. It
// names the files the workshop wrote beside it, so that a later export knows
// which files of the folder are its own.
QByteArray lessonPage(const QString& title, const std::vector<CueLine>& lines,
                      const QString& picture, const std::vector<VocabularyEntry>& vocabulary,
                      const LessonFiles& files);

// The course's home page: its title and the list of its lessons, each a link
// to its folder's page.
QByteArray homePage(const Course& course, const QStringList& folders);

// Whether a page was written by the workshop.
bool isOurs(const QByteArray& page);

struct PageContent {
    bool ours = false;
    QString title;                    // our pages only: the lesson's title as typed
    QHash<QString, QString> speakers; // by element id: the row's "qui" cell
    QString picture;                  // our pages only: the picture's name, relative
    std::vector<VocabularyEntry> vocabulary;
    QStringList files; // our pages only: the files written beside the page
};

// What a page holds, read without a browser: the speakers of the rows with
// an id, the first table of class "vocab" (rows of two cells or more), and
// for our own pages the title, the picture and the files.
PageContent readPage(const QByteArray& page);

} // namespace atelier::pages
