// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/Utf8.h"

namespace content::utf8 {
namespace {

// Recognises and decodes UTF-8 strictly, one sequence at a time. sequenceLength checks the bytes
// and returns 0 for anything malformed or cut short; decode then assembles the character without
// checking again, so it must only get a length that sequenceLength returned. isValid runs the same
// check over a whole buffer and accepts an empty one.
bool isContinuation(uchar b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

int sequenceLength(const uchar* data, qsizetype size) {
    if (size <= 0) return 0;
    const uchar b0 = data[0];
    if (b0 < 0x80) return 1;
    int length = 0;
    uchar low = 0x80; // allowed range of the second byte
    uchar high = 0xBF;
    // C0 and C1 are excluded because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;  // overlong
        if (b0 == 0xED) high = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;  // overlong
        if (b0 == 0xF4) high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    // Has to precede the reads below, which would otherwise run past the end of a truncated
    // sequence.
    if (size < length) return 0;
    if (data[1] < low || data[1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (!isContinuation(data[k])) return 0;
    return length;
}

char32_t decode(const uchar* data, int length) {
    switch (length) {
    case 1:
        return data[0];
    case 2:
        return (char32_t(data[0] & 0x1F) << 6) | (data[1] & 0x3F);
    case 3:
        // E2 82 AC gives 0x2000 | 0x80 | 0x2C, which is U+20AC.
        return (char32_t(data[0] & 0x0F) << 12) | (char32_t(data[1] & 0x3F) << 6) |
               (data[2] & 0x3F);
    default:
        return (char32_t(data[0] & 0x07) << 18) | (char32_t(data[1] & 0x3F) << 12) |
               (char32_t(data[2] & 0x3F) << 6) | (data[3] & 0x3F);
    }
}

bool isValid(const uchar* data, qsizetype size) {
    qsizetype i = 0;
    while (i < size) {
        const int n = sequenceLength(data + i, size - i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace content::utf8
