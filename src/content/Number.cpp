// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/Number.h"

namespace content {
namespace {

// Value of c as a digit of the base, or -1.
int digitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (!hex) return -1;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

} // namespace

// All arithmetic is unsigned 32-bit: the reading stops before a value could
// exceed 0xFFFFFFFF (decimal: above 214748364 no digit is added, so at most
// 2147483649; hexadecimal: above 0x0FFFFFFF none, so at most 0xFFFFFFFF).
// The result is those 32 bits taken as a signed number.
qint32 toNumber(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;

    bool negative = false;
    bool hex = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    } else if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    const quint32 limit = hex ? 268435455u : 214748364u;
    const quint32 base = hex ? 16u : 10u;
    quint32 value = 0;
    while (i < n) {
        const int d = digitValue(text[i].unicode(), hex);
        if (d < 0 || value > limit) break;
        value = value * base + static_cast<quint32>(d);
        ++i;
    }

    // The sign counts only when every character was read.
    if (negative && i == n) value = 0u - value;
    // Two's complement reinterpretation, well defined for every value.
    return value <= 0x7FFFFFFFu ? static_cast<qint32>(value)
                                : static_cast<qint32>(value - 0x80000000u) - 0x7FFFFFFF - 1;
}

} // namespace content
