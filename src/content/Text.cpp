// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/Text.h"

#include "content/Utf8.h"

namespace content {
namespace {

// 0x80 to 0x9F; the rest of the code page is ISO 8859-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

QChar fromWindows1252(uchar byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString fromWindows1252(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = fromWindows1252(data[i]);
    return text;
}

QString decodeSettingsText(const QByteArray& bytes) {
    // A byte order mark never belongs to the text, whatever follows it.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    const auto* data = reinterpret_cast<const uchar*>(body.constData());
    if (utf8::isValid(data, body.size())) return QString::fromUtf8(body); // ASCII reads alike
    return fromWindows1252(body);
}

} // namespace content
