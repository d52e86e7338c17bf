// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/PageReach.h"

#include "content/Paths.h"

namespace content {

bool isScheme(const QUrl& url, const char* scheme) {
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

PageReach pageReach(const QUrl& url, const QString& folder) {
    // The web, and what a page makes for itself (its blank frames, inline
    // data and the blobs of its scripts).
    for (const char* web : {"http", "https", "ws", "wss", "data", "blob", "about"})
        if (isScheme(url, web)) return PageReach::Load;
    if (isScheme(url, "mailto")) return PageReach::Mail;
    if (!isScheme(url, "file")) return PageReach::Refused;
    // A file on another host is a network share, never the course's.
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return PageReach::Refused;
    if (folder.isEmpty()) return PageReach::Outside;
    const QString path = url.toLocalFile();
    if (isFileInside(path, folder)) return PageReach::Load;
    if (exists(path)) return PageReach::Outside;
    // A page missing from the course (its folder may be missing too): the
    // viewer says it is not found, as for any missing page.
    QString above = path;
    for (;;) {
        const qsizetype slash = above.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) return PageReach::Outside;
        above.truncate(slash);
        if (exists(above))
            return isFolderInside(above, folder) ? PageReach::Load : PageReach::Outside;
    }
}

} // namespace content
