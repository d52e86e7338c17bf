// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Text into and out of the pages the workshop writes. Every text a teacher
// typed is escaped on its way in; on the way out the pages (ours or anyone's)
// are untrusted and only read for their text.
namespace atelier::html {

// `text` safe inside an element or a quoted attribute: & < > " ' escaped.
QString escape(const QString& text);

// The text of an HTML fragment: tags dropped, character references decoded
// (the named ones of Latin-1 and the usual typography, and numeric ones),
// blanks run together and trimmed.
QString plainText(QStringView fragment);

// The page's text as the viewer reads it: UTF-8 when it has a UTF-8 byte
// order mark or declares a UTF-8 charset, else Windows-1252.
QString decodePage(const QByteArray& bytes);

} // namespace atelier::html
