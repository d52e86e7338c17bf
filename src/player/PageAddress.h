// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

namespace player {

// The one road from a page name to what the viewer loads, for every page the
// station shows: the home, information and album pages (the content folder
// put in front by the caller), the article page, and the jacket page, which
// is used as the settings file writes it.
// - An address with a scheme (http:, file:, mailto:) as it stands.
// - A path in Windows spelling: backslashes are separators, and each
//   component that does not exist as written is matched ignoring letter case.
//   A relative path is taken from `base`, the content folder.
// - An empty text gives an empty URL: the viewer keeps its page.
QUrl pageAddress(const QString& page, const QString& base);

} // namespace player
