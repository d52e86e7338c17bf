// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The names the workshop gives to a course's files and folders. A CD's long
// names (Joliet) hold 64 characters at most, extension included.
namespace atelier::names {

inline constexpr int kLongestName = 64;

// safeName() cut to `length` (at least 8), never ending in a dot or a space
// and never a Windows device name.
QString safeNameOf(const QString& title, int length);

// The lesson's folder: its number (two digits, three from 100 lessons on) and
// its title, "01 Greetings".
QString lessonFolder(int number, int lessons, const QString& title);

// The stem of the lesson's MP3 and WebVTT files: its title, which the
// station lists, short enough for ".mp3" after it.
QString soundStem(const QString& title);

// `name`, or "name (2)", "name (3)"... the first that no name of `taken`
// equals ignoring letter case. Adds it to `taken`.
QString unique(const QString& name, QStringList& taken);

} // namespace atelier::names
