// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace content {

// The character of one Windows-1252 byte. The five codes that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control character
// of the same number, so every byte has a character and back.
QChar fromWindows1252(uchar byte);
// Text in Windows-1252, byte for character (code 0 included).
QString fromWindows1252(const QByteArray& bytes);

// Text of the settings file: Windows-1252, except a file that is valid UTF-8
// and holds non-ASCII bytes, which is read as UTF-8. A leading UTF-8 byte
// order mark is dropped in both cases (so that a UTF-8 file with one stray
// Windows-1252 byte keeps its first line).
QString decodeSettingsText(const QByteArray& bytes);

} // namespace content
