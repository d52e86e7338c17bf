// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"

#include <QString>
#include <QStringList>

namespace atelier::cli {

// The recordings that the command line's arguments name: a file as it is,
// a folder's recordings (not its sub-folders'), in the order of their names
// with numbers read as numbers. `error` names the first argument refused.
struct Inputs {
    QStringList files;
    QString error;
};
Inputs collectInputs(const QStringList& arguments);

// A lesson made from one recording: its title from its title tag, else its
// file name; its lines timed from the text file of the same name beside it
// (UTF-8, or Windows-1252 when it is not valid UTF-8), else from its pauses.
struct LessonMade {
    Lesson lesson;
    QString textFile; // the text's file name; empty: the pauses were used
    QString error;    // French, naming the file; empty when the lesson was made
};
LessonMade makeLesson(const QString& recording);

} // namespace atelier::cli
