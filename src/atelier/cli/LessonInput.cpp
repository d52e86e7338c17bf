// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/cli/LessonInput.h"

#include "atelier/align/Aligner.h"
#include "atelier/media/AudioFile.h"
#include "content/Paths.h"
#include "content/Text.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace atelier::cli {
namespace {

// A lesson's text is a page or two; anything larger is no lesson's text.
constexpr qint64 kLargestText = 1024 * 1024;

QString shown(const QString& path) {
    return content::displayName(QFileInfo(path).fileName());
}

// Names in a teacher's order: numbers read as numbers ("2" before "10"),
// letter case ignored, then the name as written.
bool comesBefore(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros aside, a longer run of digits is the larger number.
            QStringView x = QStringView(a).mid(i, ei - i);
            QStringView y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size()) return x.size() < y.size();
            if (const int c = x.compare(y); c != 0) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    return a < b;
}

} // namespace

Inputs collectInputs(const QStringList& arguments) {
    Inputs inputs;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            QStringList found;
            for (const QFileInfo& entry : QDir(argument).entryInfoList(QDir::Files))
                if (media::isAudioName(entry.fileName()) && entry.isFile())
                    found += entry.absoluteFilePath();
            if (found.isEmpty()) {
                inputs.error = QStringLiteral("Le dossier « %1 » ne contient aucun enregistrement "
                                              "(MP3, WAV, FLAC, Ogg, Opus, M4A ou AAC).")
                                   .arg(shown(argument));
                return inputs;
            }
            std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
                return comesBefore(QFileInfo(a).fileName(), QFileInfo(b).fileName());
            });
            inputs.files += found;
        } else if (!info.exists()) {
            inputs.error = QStringLiteral("« %1 » est introuvable.").arg(shown(argument));
            return inputs;
        } else if (!info.isFile()) {
            inputs.error =
                QStringLiteral("« %1 » n'est ni un fichier ni un dossier.").arg(shown(argument));
            return inputs;
        } else if (!media::isAudioName(argument)) {
            inputs.error =
                QStringLiteral("« %1 » n'est pas un enregistrement (MP3, WAV, FLAC, Ogg, "
                               "Opus, M4A ou AAC).")
                    .arg(shown(argument));
            return inputs;
        } else {
            inputs.files += info.absoluteFilePath();
        }
    }
    return inputs;
}

LessonMade makeLesson(const QString& recording) {
    LessonMade made;
    const QString name = shown(recording);
    const media::AudioInfo info = media::probe(recording);
    if (!info.ok()) {
        made.error = QStringLiteral("« %1 » : %2").arg(name, info.error);
        return made;
    }
    const QFileInfo file(recording);
    Lesson& lesson = made.lesson;
    lesson.title =
        info.title.simplified().isEmpty() ? file.completeBaseName() : info.title.simplified();
    lesson.source = file.absoluteFilePath();

    const QString textPath = content::resolve(file.absolutePath() + u'/',
                                              file.completeBaseName() + QStringLiteral(".txt"));
    QString text;
    if (content::isFile(textPath)) {
        const auto bytes = content::readFile(textPath, kLargestText);
        if (!bytes) {
            made.error = QStringLiteral("Le texte « %1 » ne peut pas être lu (au plus 1 Mo).")
                             .arg(shown(textPath));
            return made;
        }
        // Valid UTF-8 (with or without its mark) as such, else Windows-1252.
        text = content::decodeSettingsText(*bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    }

    const media::Analysis sound = media::decodeForAnalysis(recording);
    if (!sound.ok()) {
        made.error = QStringLiteral("« %1 » : %2").arg(name, sound.error);
        return made;
    }
    Alignment aligned;
    if (!text.trimmed().isEmpty()) {
        aligned = alignLines(sound.samples, sound.rate, text);
        made.textFile = shown(textPath);
        lesson.text = text.trimmed();
    } else {
        aligned = splitAtPauses(sound.samples, sound.rate);
    }
    if (!aligned.ok()) {
        made.error = made.textFile.isEmpty()
                         ? QStringLiteral("« %1 » : %2").arg(name, aligned.message)
                         : QStringLiteral("« %1 » avec le texte « %2 » : %3")
                               .arg(name, made.textFile, aligned.message);
        return made;
    }
    QStringList lines;
    for (const AlignedLine& a : aligned.lines) {
        lesson.lines.push_back(
            {a.speaker, a.text, a.start * 1000 / aligned.rate, a.end * 1000 / aligned.rate});
        lines += a.speaker.isEmpty() ? a.text : a.speaker + QStringLiteral(": ") + a.text;
    }
    if (lesson.text.isEmpty()) lesson.text = lines.join(u'\n');
    return made;
}

} // namespace atelier::cli
