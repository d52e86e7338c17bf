// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "check/Report.h"

// The steps of checkFolder, each adding its part of the report.
namespace check::detail {

// The settings file, its keys, the title, and the pictures and pages named.
void checkSettings(const QString& base, Report& report);
// The albums in catalogue order, the folders skipped, the sound files ignored,
// and the names Windows would refuse or confuse.
void checkAlbums(const QString& base, Report& report);

// path shown relative to base, readable.
QString shownPath(const QString& base, const QString& path);
void addProblem(Report& report, Severity severity, const char* code, const QString& where,
                const QString& message);

} // namespace check::detail
