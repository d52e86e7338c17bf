// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/PageAddress.h"

#include "content/Paths.h"

namespace player {

QUrl pageAddress(const QString& page, const QString& base) {
    if (page.isEmpty()) return {};
    // Tested before the backslashes are replaced, so an address keeps its own characters.
    if (content::hasUrlScheme(page)) return QUrl(page, QUrl::TolerantMode);

    QString path = page;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/'))) {
        QString folder = base;
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        path.prepend(folder);
    }
    // The path is absolute by now, and mid(1) drops its leading slash: "a\b.htm" with base "/c" is
    // resolved from the root as "c/a/b.htm".
    return content::fileUrl(content::resolve(QStringLiteral("/"), path.mid(1)));
}

} // namespace player
