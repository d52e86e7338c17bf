// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// What a course's pages may reach: the files of the course folder and the
// web, nothing else of the machine. The station's viewer applies it to every
// request and link; the course check reports the page names it refuses.
namespace content {

enum class PageReach {
    Load,    // a web address, or a regular file inside the course folder
    Mail,    // a mail link: the desktop's mail program, for a plain address only
    Outside, // a file outside the folder, a folder, a pipe, a device
    Refused  // any other scheme: no other program is ever started
};

// `folder` is the course folder; when empty, no file is inside.
PageReach pageReach(const QUrl& url, const QString& folder);

// Whether the address's scheme is `scheme` (letter case aside).
bool isScheme(const QUrl& url, const char* scheme);

} // namespace content
