#pragma once

#include <QString>
#include <QUrl>

namespace player {

// What the viewer loads for a page name or address: an address with a scheme
// as it stands; a path (backslashes allowed, relative ones taken from
// `currentFolder`) as a file URL, each component that does not exist as
// written matched ignoring letter case. An empty text gives an empty URL.
QUrl pageAddress(const QString& page, const QString& currentFolder);

// True when the text starts with a URL scheme of two or more characters, so
// that a drive letter ("D:\...") is not taken for one.
bool hasScheme(const QString& text);

} // namespace player
