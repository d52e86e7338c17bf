// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Where the workshop finds what lies outside it: the station's program and
// the teacher's guide.
namespace atelier::window {

// The station's program: `vellacor` beside this program, else on PATH.
// Empty when there is none.
QString stationProgram();

// The places the teacher's guide may be, in the order they are looked at:
// the installed documentation beside this program's prefix (share/doc/vellacor,
// share/vellacor), the system's, then the source tree's docs/ for a build
// that is not installed.
QStringList guideCandidates();
// The first candidate that is a regular file; empty when none is.
QString teacherGuide();

} // namespace atelier::window
