// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"

#include <QByteArray>
#include <QString>

namespace content {
class IniFile;
}

// The course's settings file, lurn.ini, written for the station and for the
// Windows station it stands in for.
namespace atelier::settingsfile {

// The home page the workshop writes and names in the settings.
inline constexpr char kHomePage[] = "accueil.htm";

// A title as the settings file holds it: "&" marks an accelerator there, so a
// shown "&" is written "&&". And back: "&&" is one "&", a lone "&" is dropped.
QString writtenTitle(const QString& shown);
QString shownTitle(const QString& written);

// Text as the Windows station reads it: Windows-1252 when every character
// has a byte there (and the station's reader takes the bytes back as that
// text), else UTF-8 with a byte order mark.
QByteArray encode(const QString& text);

// The bytes of lurn.ini for `course`: its title, list heading, authors'
// address, learner tools and home page. The other keys of `previous` (the
// file already there, a picture behind the window, sizes, colours...) are
// kept with their values. Lines end in CRLF.
QByteArray bytesFor(const Course& course, const content::IniFile& previous);

} // namespace atelier::settingsfile
