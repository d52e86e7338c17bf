// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace about {

// The link a restored text stands for when it is a complete mailto: link with an address;
// nothing otherwise, so that no other kind of link reaches the desktop.
std::optional<QUrl> mailtoLink(const QString& text);

} // namespace about
