// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/Descrambler.h"

namespace about {

QByteArray DecoderTexte(const QByteArray& key, const QByteArray& text) {
    // An empty key must leave here: k is raised before it is compared, so it would never equal a
    // length of 0.
    if (text.isEmpty() || key.isEmpty()) return text;
    QByteArray plain(text.size(), '\0');
    const qsizetype keyLength = key.size();
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int scrambled = static_cast<unsigned char>(text[i]);
        const int shift = static_cast<unsigned char>(key[k]);
        int d = scrambled - shift;
        // The difference is at least -255, so one addition suffices: 5 - 100 = -95 becomes 161.
        if (d < 0) d += 256;
        plain[i] = static_cast<char>(d);
        if (++k == keyLength) k = 0;
    }
    return plain;
}

} // namespace about
