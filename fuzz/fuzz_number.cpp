// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Number conversion: no input faults (the sanitizers catch signed overflow),
// and the result agrees with a straightforward 64-bit reading of the rules.
#include "content/Number.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

// The result is what was read up to the first character that does not fit, so empty text or text
// without digits gives 0.
qint32 reference(QStringView t) {
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    int sign = 0;
    if (i < t.size() && t[i] == u'-') sign = -1;
    if (i < t.size() && t[i] == u'+') sign = 1;
    if (sign != 0) ++i;
    int base = 10;
    // A sign rules out the base prefixes: "-$10" stops at the dollar and gives 0, while "$10"
    // gives 16.
    if (sign == 0) {
        const QStringView rest = t.sliced(i);
        if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X')) {
            base = 16;
            i += 1;
        } else if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
            base = 16;
            i += 2;
        }
    }
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        const unsigned u = t[i].unicode();
        int d = -1;
        if (u >= '0' && u <= '9') d = int(u - '0');
        if (base == 16 && (u | 0x20u) >= 'a' && (u | 0x20u) <= 'f') d = int((u | 0x20u) - 'a') + 10;
        if (d < 0) break;
        // Tested before the multiplication, so v stays within 32 unsigned bits; a further digit
        // ends the reading.
        if (v > (base == 16 ? 268435455 : 214748364)) break;
        v = v * base + d;
    }
    // The minus counts only when the whole text was read: "-12" gives -12, but "-12a" gives 12.
    if (sign < 0 && i == t.size()) v = -v;
    // Keeps the low 32 bits: "2147483648" becomes -2147483648 and "$FFFFFFFF" becomes -1.
    return static_cast<qint32>(static_cast<std::uint32_t>(v & 0xFFFFFFFF));
}

void check(QStringView t) {
    if (content::toNumber(t) != reference(t)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    check(QString::fromLatin1(chars, static_cast<qsizetype>(size)));
    // The same bytes again as little-endian UTF-16 units, to reach characters above 0xFF; an odd
    // last byte is dropped.
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    check(wide);
    return 0;
}
