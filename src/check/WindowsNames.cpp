// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/WindowsNames.h"

#include <QStringList>

namespace check {

// Judges names by the rules of Windows without asking the system: windowsRefusal gives the first
// reason it meets, looking at characters, then the ending, then device names, and windowsCaseKey
// gives a key for comparing names.
QString windowsRefusal(const QString& name) {
    for (QChar c : name) {
        if (c.unicode() < 0x20) return QStringLiteral("un caractère de contrôle");
        if (QStringView(u"<>:\"/\\|?*").contains(c))
            return QStringLiteral("le caractère « %1 »").arg(c);
    }
    if (name.endsWith(u'.')) return QStringLiteral("un point à la fin");
    if (name.endsWith(u' ')) return QStringLiteral("une espace à la fin");
    // A device name stays one with any extension: "con.txt" is refused too.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList kDevices{QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    // The size test comes first so that stem[3] exists. "com1.txt" has the stem COM1 and is
    // refused, while COM0 and COM10 pass.
    const bool numbered =
        stem.size() == 4 &&
        (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
        stem[3] >= u'1' && stem[3] <= u'9';
    if (kDevices.contains(stem) || numbered)
        return QStringLiteral("le nom réservé « %1 »").arg(stem);
    return {};
}

QString windowsCaseKey(const QString& name) {
    return name.toCaseFolded();
}

} // namespace check
