// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/MailLink.h"

namespace about {

std::optional<QUrl> mailtoLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("mailto")) return std::nullopt;
    // The address, before any "?subject=..." query; it needs a mailbox and a domain.
    const QString address = url.path();
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1) return std::nullopt;
    return url;
}

} // namespace about
