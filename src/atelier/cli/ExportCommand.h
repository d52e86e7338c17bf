// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QTextStream;

// The workshop's work from the command line:
//   vellacor-atelier --export DOSSIER [--title T] [--heading T] [--authors ADRESSE]
//                    [--bitrate 64] [--stereo] [--no-tools] FICHIERS_OU_DOSSIERS...
// Each recording given (or found in a folder given) becomes a lesson, timed
// from the text file of the same name beside it or from its pauses; the
// course in DOSSIER is opened first and extended; the course is written, then
// checked as `vellacor --check` does.
namespace atelier {

// Whether `arguments` (without the program's name) ask for the command line
// rather than the window: --export, --help (-h) or --version.
bool isCommandLineWork(const QStringList& arguments);

// Runs that work: the check's report on standard output, refusals in French
// on standard error. Returns the exit status: 0 the course written and
// without an error, 1 written with errors the check found, 2 bad usage, a
// refused input or a course that could not be written (nothing of the course
// lost: the inputs are all read before anything is written).
int runExportCommand(const QStringList& arguments);
// The same, writing to `out` and `err`.
int runExportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace atelier
