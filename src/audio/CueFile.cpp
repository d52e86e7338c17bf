// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/CueFile.h"

#include "content/Paths.h"

#include <QFileInfo>
#include <optional>

namespace audio {

// Tries the candidate names in order and takes the first file that can be read and parsed. A name
// with no file is skipped silently; one that fails leaves its reason in problem, replacing any
// earlier reason, and the search goes on.
CueFile readCueFile(const QString& soundPath) {
    CueFile result;
    const QFileInfo sound(soundPath);
    const QString folder = sound.path() + QLatin1Char('/');
    for (const QString& name : sentences::vttNamesFor(sound.fileName())) {
        const QString file = content::resolve(folder, name);
        if (!content::isFile(file)) continue;
        const QString shown = content::displayName(QFileInfo(file).fileName());
        const std::optional<QByteArray> bytes = content::readFile(file, CueFile::kMaxCueFileBytes);
        if (!bytes) {
            result.problem = QStringLiteral("%1 ne peut pas être lu").arg(shown);
            continue;
        }
        sentences::VttResult vtt = sentences::parseWebVtt(*bytes);
        if (!vtt.ok()) {
            result.problem = QStringLiteral("%1 : %2").arg(shown, vtt.error);
            continue;
        }
        // An earlier name's problem stays set here, so success shows in found(), not in an empty
        // problem.
        result.cues = std::move(vtt.cues);
        result.path = file;
        return result;
    }
    return result;
}

} // namespace audio
