// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>
#include <QtGlobal>

namespace content {

// Converts a settings value to a number the way the settings file has always
// been read: leading spaces, one optional sign, "$", "x", "X", "0x" or "0X"
// for hexadecimal when there is no sign, then digits up to the first other
// character. Malformed text still gives a number (see Number.cpp).
qint32 toNumber(QStringView text);

} // namespace content
