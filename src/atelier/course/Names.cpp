// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/Names.h"

#include "atelier/course/CourseFolder.h"
#include "check/WindowsNames.h"

namespace atelier {
namespace {

bool endsBadly(const QString& s) {
    return !s.isEmpty() && (s.back() == u' ' || s.back() == u'.');
}

// Cut to `length` and made whole again: no dot or space at the end, no
// device name ("CON" becomes "CON_", "nul.txt" "nul_.txt").
QString finish(QString name, int length) {
    if (name.size() > length) name.truncate(length);
    while (endsBadly(name))
        name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("Leçon");
    if (!check::windowsRefusal(name).isEmpty() ||
        !check::windowsRefusal(name + QStringLiteral(".mp3")).isEmpty()) {
        const qsizetype dot = name.indexOf(u'.');
        name.insert(dot < 0 ? name.size() : dot, u'_');
        if (name.size() > length) return finish(name.left(length - 1), length);
    }
    return name;
}

} // namespace

QString safeName(const QString& title) {
    const QString composed = title.normalized(QString::NormalizationForm_C);
    QString name;
    name.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed[i];
        // A CD's names are UCS-2: characters beyond it (emoji) are dropped.
        if (c.isSurrogate()) continue;
        const bool refused = c.category() == QChar::Other_Control ||
                             c.category() == QChar::Other_Format ||
                             QStringView(u"<>:\"/\\|?*").contains(c);
        name += refused ? QChar(u' ') : c;
    }
    name = name.simplified();
    // A leading dot hides a file from the station's list.
    while (!name.isEmpty() && (name.front() == u'.' || name.front() == u' '))
        name.remove(0, 1);
    return finish(name, names::kLongestName);
}

namespace names {

QString safeNameOf(const QString& title, int length) {
    return finish(safeName(title), qMax(length, 8));
}

QString lessonFolder(int number, int lessons, const QString& title) {
    const int width = lessons >= 100 ? 3 : 2;
    const QString prefix = QStringLiteral("%1 ").arg(number, width, 10, QLatin1Char('0'));
    return prefix + safeNameOf(title, kLongestName - int(prefix.size()));
}

QString soundStem(const QString& title) {
    return safeNameOf(title, kLongestName - 4);
}

QString unique(const QString& name, QStringList& taken) {
    const auto isTaken = [&](const QString& candidate) {
        const QString key = check::windowsCaseKey(candidate);
        for (const QString& t : taken)
            if (check::windowsCaseKey(t) == key) return true;
        return false;
    };
    QString candidate = name;
    for (int n = 2; isTaken(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = name.left(kLongestName - suffix.size()) + suffix;
    }
    taken += candidate;
    return candidate;
}

} // namespace names
} // namespace atelier
