// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/media/MediaText.h"

#include "atelier/media/AudioFile.h"

#include <QFileInfo>

namespace atelier::media::text {
namespace {
// The single place where a path becomes the name shown. Each message below goes through it, which
// keeps the folder out of the text.
QString named(const QString& path) {
    return QStringLiteral("« %1 »").arg(QFileInfo(path).fileName());
}
} // namespace

QString missing(const QString& path) {
    return QStringLiteral("Le fichier %1 est introuvable.").arg(named(path));
}

QString notAFile(const QString& path) {
    return QStringLiteral("%1 n'est pas un fichier. Choisissez un enregistrement.")
        .arg(named(path));
}

QString unreadable(const QString& path) {
    return QStringLiteral("Le fichier %1 ne peut pas être lu. Vérifiez qu'il vous est permis de "
                          "le lire.")
        .arg(named(path));
}

QString notARecording(const QString& path) {
    return QStringLiteral("Le fichier %1 n'est pas un enregistrement que l'atelier sait lire.")
        .arg(named(path));
}

QString noSound(const QString& path) {
    return QStringLiteral("Le fichier %1 ne contient aucun son.").arg(named(path));
}

QString unknownCoding(const QString& path) {
    return QStringLiteral("Le son du fichier %1 est codé d'une façon que l'atelier ne sait pas "
                          "lire. Enregistrez-le en MP3 ou en WAV.")
        .arg(named(path));
}

// The lengths are added only when both are known; otherwise the second marker is filled with
// nothing and the sentence still reads well. With 60000 of 125000 ms the addition says "1 min sur
// 2 min 5 s". Name and lengths go in through a single arg() call, so a "%2" inside a file name is
// not taken for a marker.
QString damaged(const QString& path, qint64 heardMs, qint64 expectedMs) {
    QString where;
    if (heardMs >= 0 && expectedMs > 0)
        where = QStringLiteral(" : l'atelier n'en lit que %1 sur %2")
                    .arg(spokenLength(heardMs), spokenLength(expectedMs));
    return QStringLiteral("L'enregistrement %1 est incomplet ou abîmé%2. Copiez-le de nouveau "
                          "depuis l'original.")
        .arg(named(path), where);
}

// The limit is held in seconds, so 5400 / 60 gives the 90 minutes shown.
QString tooLong(const QString& path, qint64 durationMs) {
    return QStringLiteral("L'enregistrement %1 dure %2 : une leçon ne peut pas dépasser %3 "
                          "minutes. Coupez-le en leçons plus courtes.")
        .arg(named(path), spokenLength(durationMs))
        .arg(kLongestLessonSeconds / 60);
}

QString cannotWrite(const QString& target) {
    return QStringLiteral("Le fichier %1 ne peut pas être écrit. Vérifiez que son dossier existe, "
                          "qu'il vous est permis d'y écrire et que le disque n'est pas plein.")
        .arg(named(target));
}

QString encoderFailed(const QString& target) {
    return QStringLiteral("L'encodeur MP3 n'a pas pu écrire %1.").arg(named(target));
}

QString conversionStopped(const QString& path) {
    return QStringLiteral("La conversion de %1 a été arrêtée : aucun fichier n'a été écrit.")
        .arg(named(path));
}

QString spokenLength(qint64 ms) {
    // Rounding to the nearest second comes before the split, so that it carries over: 59500 ms
    // becomes 60 seconds and reads "1 min", not "60 s".
    const qint64 seconds = (ms + 500) / 1000;
    const qint64 h = seconds / 3600;
    const qint64 min = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    // From one hour on the seconds are dropped: 6150000 ms is 1 h 42 min 30 s and reads "1 h 42
    // min".
    if (h > 0) return QStringLiteral("%1 h %2 min").arg(h).arg(min);
    if (min > 0)
        return s ? QStringLiteral("%1 min %2 s").arg(min).arg(s)
                 : QStringLiteral("%1 min").arg(min);
    // Short lengths show a tenth, with the French decimal comma: 8040 ms reads "8,0 s". From 9950
    // ms one decimal would round to "10,0", so whole seconds take over and the text is "10 s".
    if (ms < 9950) {
        QString tenths = QString::number(double(ms) / 1000.0, 'f', 1);
        return QStringLiteral("%1 s").arg(tenths.replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    return QStringLiteral("%1 s").arg(s);
}

} // namespace atelier::media::text
