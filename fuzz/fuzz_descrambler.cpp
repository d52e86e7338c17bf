// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Descrambler: the first input byte says how long the key is, the key follows,
// the rest is the text. The result is as long as the text, and adding the key
// bytes back (modulo 256, the key starting over) gives the text again.
#include "about/Descrambler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto* chars = reinterpret_cast<const char*>(data + 1);
    const qsizetype rest = static_cast<qsizetype>(size - 1);
    const qsizetype keyLength = std::min<qsizetype>(data[0], rest);
    const QByteArray key(chars, keyLength);
    const QByteArray text(chars + keyLength, rest - keyLength);

    const QByteArray plain = about::DecoderTexte(key, text);
    check(plain.size() == text.size());
    if (key.isEmpty()) {
        check(plain == text);
        return 0;
    }
    QByteArray again(plain.size(), '\0');
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const unsigned sum =
            static_cast<unsigned char>(plain[i]) + static_cast<unsigned char>(key[i % key.size()]);
        again[i] = static_cast<char>(sum & 0xFFu);
    }
    check(again == text);
    // Each call starts again at the key's first byte.
    check(about::DecoderTexte(key, text) == plain);
    return 0;
}
