// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// Whether an album's page follows the voice: the station marks the element
// whose id is the cue's id, found as the viewer's getElementById finds it (the
// whole id, letter case counted). The page's elements are read here from its
// bytes, without a browser.
namespace check {

// The largest page looked at; a larger one gets no verdict.
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

// The ids of the elements of an HTML page: the value of the first `id`
// attribute (any letter case; quoted with " or ', or bare) of each start tag,
// with character references decoded. Comments, declarations, end tags and the
// text of script, style, textarea, title and similar elements hold no element.
// The bytes are read as the viewer reads them: UTF-8 with a byte order mark or
// a declared UTF-8 charset, UTF-16 with its byte order mark, else
// Windows-1252. Empty ids are left out.
QSet<QString> pageElementIds(const QByteArray& html);

// How many of `cueIds` have an element in the page at `pagePath`; -1 when the
// page cannot be read or is larger than kMaxPageBytes.
int pageCueCount(const QString& pagePath, const QStringList& cueIds);

} // namespace check
