// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "content/SettingsKeys.h"

namespace content::settings {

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
    if (number == -1) return {true, 0, 0, 0};
    const auto bits = quint32(number);
    return {false, int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF)};
}

} // namespace content::settings
