// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/SettingsKeys.h"

#include "content/Number.h"

namespace content::settings {

// Turns the raw text of the settings file into typed values. readValues fetches each key through
// read, which supplies the key's default, then passes the text to toNumber, colourOf,
// learnerToolsOn or checkMailAddress where a plain string isn't enough. Bad values raise no error
// here: malformed numbers still give a number, and a refused address carries its reason.
QString read(const IniFile& ini, const Key& key) {
    return ini.readString(QString::fromLatin1(key.section), QString::fromLatin1(key.name),
                          QString::fromLatin1(key.byDefault));
}

bool isWritten(const IniFile& ini, const Key& key) {
    return ini.contains(QString::fromLatin1(key.section), QString::fromLatin1(key.name));
}

bool learnerToolsOn(const QString& outilsEleve) {
    return outilsEleve.trimmed() != QLatin1String("0");
}

Colour colourOf(qint32 number) {
    // Tested before the split, since the bits of -1 would otherwise read as white. 16711680 is
    // 0xFF0000, so blue is 255 and the rest 0.
    if (number == -1) return {true, 0, 0, 0};
    const auto bits = quint32(number);
    return {false, int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF)};
}

Values readValues(const IniFile& ini) {
    auto text = [&ini](const Key& key) { return read(ini, key); };
    auto number = [&](const Key& key) { return toNumber(text(key)); };
    Values v;
    v.sommaireArticle = text(kSommaireArticle) == QLatin1String("1");
    v.pageInfos = text(kPageInfos);
    v.titrePrincipal = text(kTitrePrincipal);
    v.titreListe = text(kTitreListe);
    v.taillePrincipal = number(kTaillePrincipal);
    v.tailleListe = number(kTailleListe);
    v.imageFond = text(kImageFond);
    v.pageAccueil = text(kPageAccueil);
    v.panneauIcones = colourOf(number(kPanneauIcones));
    v.pageJaquette = text(kPageJaquette);
    v.outilsEleve = learnerToolsOn(text(kOutilsEleve));
    v.adresseAuteurs = checkMailAddress(text(kAdresseAuteurs));
    return v;
}

} // namespace content::settings
