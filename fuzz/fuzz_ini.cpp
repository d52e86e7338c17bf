// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Settings file reader: any bytes parse without a fault, and every value read
// back keeps the reader's promises.
#include "content/IniFile.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Holds for a value that came out of the file: no line break is left in it, and its length is
// counted in code points, so a surrogate pair counts as one character against the limit.
void checkValue(const QString& v) {
    check(!v.contains(u'\r') && !v.contains(u'\n'));
    check(v.toUcs4().size() <= content::IniFile::kMaxValueLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const content::IniFile ini = content::IniFile::parse(bytes);
    // Holds for every input, the empty one included.
    check(ini.readable());

    static const char16_t* const keys[][2] = {
        {u"General", u"sommaire_article"},
        {u"General", u"page_infos"},
        {u"Titres", u"principal"},
        {u"Titres", u"liste"},
        {u"Tailles", u"principal"},
        {u"Tailles", u"liste"},
        {u"General", u"image_fond"},
        {u"General", u"page_accueil"},
        {u"Couleurs", u"panneau_icones"},
        {u"General", u"page_jaquette"},
        {u"a", u"b"},
        {u"", u""},
    };
    // Passed as the default, so that getting it back marks a key with no value to check; the
    // promises cover only text taken from the input.
    const QString absent = QStringLiteral("\x01absent");
    for (const auto& k : keys) {
        const QString v = ini.readString(QStringView(k[0]), QStringView(k[1]), absent);
        if (v != absent) checkValue(v);
    }
    return 0;
}
