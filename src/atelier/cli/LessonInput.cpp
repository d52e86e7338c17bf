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

// Keeps just the last part of the path, so refusals name the file or folder without the
// directories above it.
QString shown(const QString& path) {
    return content::displayName(QFileInfo(path).fileName());
}

} // namespace

Inputs collectInputs(const QStringList& arguments) {
    Inputs inputs;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            const QStringList found = media::recordingsInFolder(argument);
            if (found.isEmpty()) {
                inputs.error = QStringLiteral("Le dossier « %1 » ne contient aucun enregistrement "
                                              "(MP3, WAV, FLAC, Ogg, Opus, M4A ou AAC).")
                                   .arg(shown(argument));
                // The first refusal ends the loop. Names gathered so far stay in `files`, so a
                // caller has to look at `error` before using them.
                return inputs;
            }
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
            // Made absolute so that the entry still names the same file if the working directory
            // changes. Nothing filters duplicates: a recording given twice is listed twice.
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
    // A title tag holding just spaces counts as absent. completeBaseName() cuts at the last dot
    // alone, so "Unit 1.2.mp3" falls back to "Unit 1.2", and the text looked for below is "Unit
    // 1.2.txt".
    lesson.title =
        info.title.simplified().isEmpty() ? file.completeBaseName() : info.title.simplified();
    lesson.source = file.absoluteFilePath();

    const QString textPath = content::resolve(file.absolutePath() + u'/',
                                              file.completeBaseName() + QStringLiteral(".txt"));
    QString text;
    if (content::isFile(textPath)) {
        const auto bytes = content::readFile(textPath, kLargestText);
        // A text file that is there but gives no bytes refuses the lesson. Going on would time it
        // from its pauses without telling the teacher that the text was ignored.
        if (!bytes) {
            made.error = QStringLiteral("Le texte « %1 » ne peut pas être lu (au plus 1 Mo).")
                             .arg(shown(textPath));
            return made;
        }
        // Valid UTF-8 (with or without its mark) as such, else Windows-1252.
        text = content::decodeSettingsText(*bytes);
        // The order matters: replacing lone carriage returns first would turn each CRLF into two
        // line feeds and so add blank lines.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    }

    const media::Analysis sound = media::decodeForAnalysis(recording);
    if (!sound.ok()) {
        made.error = QStringLiteral("« %1 » : %2").arg(name, sound.error);
        return made;
    }
    Alignment aligned;
    // A blank text file is treated like a missing one. `textFile` then stays empty, which tells
    // the caller, and the error wording below, that the pauses were used.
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
        // Sample positions become milliseconds in integer arithmetic. Multiplying first keeps the
        // fraction of a second: 24000 at 16000 samples a second gives 1500, where dividing first
        // would give 1000.
        lesson.lines.push_back(
            {a.speaker, a.text, a.start * 1000 / aligned.rate, a.end * 1000 / aligned.rate});
        lines += a.speaker.isEmpty() ? a.text : a.speaker + QStringLiteral(": ") + a.text;
    }
    // A typed text is kept as it was. Without one, the text is rebuilt from the lines in the
    // "Name: text" form that a teacher would type.
    if (lesson.text.isEmpty()) lesson.text = lines.join(u'\n');
    return made;
}

} // namespace atelier::cli
