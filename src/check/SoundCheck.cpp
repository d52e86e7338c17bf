// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/SoundCheck.h"

#include "audio/ByteSource.h"
#include "audio/CueFile.h"
#include "audio/LengthScanner.h"
#include "audio/Mp3Decoder.h"
#include "audio/SentenceFinder.h"
#include "content/Paths.h"

#include <QFileInfo>
#include <QSet>
#include <chrono>
#include <optional>
#include <vector>

namespace check {
namespace {

// Enough to see the stream go on past its first frames.
constexpr qint64 kProbeSeconds = 2;
constexpr std::size_t kChunkFrames = 4096;
// Time given to each step of a scan. The loops call step() until it reports the end, so this does
// not limit the whole scan.
constexpr std::chrono::seconds kSlice{1};

QString refusalText(audio::ErrorCode code) {
    return QStringLiteral("le lecteur refuse le fichier : « Cannot Open Input (%1) »")
        .arg(audio::errorText(code));
}

// Multiplying first keeps the milliseconds: 66150 samples at 44100 Hz give 1500, where dividing
// first would give 1000. Without a rate the result is -1, the mark for an unknown duration.
qint64 toMs(qint64 samples, int rate) {
    return rate > 0 ? samples * 1000 / rate : -1;
}

} // namespace

// Tries the file in the player's order: open, read the format, decode a little. The first failure
// returns with its reason; the length is looked for only once the sound is known to play.
SoundProbe probeSound(const QString& path) {
    SoundProbe probe;
    audio::SourceResult source = audio::openFileSource(path);
    // An opener that reports no error but gives no source counts as a file that cannot be opened.
    if (source.error != audio::NoError || !source.source) {
        probe.error =
            refusalText(source.error != audio::NoError ? source.error : audio::CannotOpenFile);
        return probe;
    }
    audio::Mp3Decoder decoder;
    if (const audio::ErrorCode error = decoder.open(std::move(source.source));
        error != audio::NoError) {
        probe.error = refusalText(error);
        return probe;
    }
    probe.rate = decoder.format().rate;

    // Two floats per frame, room for stereo.
    std::vector<float> buffer(kChunkFrames * 2);
    qint64 decoded = 0;
    auto status = audio::Mp3Decoder::Status::Ok;
    // At 44100 Hz this stops once 88200 frames are decoded. A shorter sound leaves the loop by its
    // status, and only Status::Error is then a failure.
    while (status == audio::Mp3Decoder::Status::Ok && decoded < kProbeSeconds * probe.rate) {
        std::size_t frames = 0;
        status = decoder.read(buffer.data(), kChunkFrames, frames);
        decoded += qint64(frames);
    }
    // Comes before the error test, so a stream that fails at once is not described as stopping
    // after 0 ms.
    if (decoded == 0) {
        probe.error = QStringLiteral("aucun son ne sort du décodage");
        return probe;
    }
    if (status == audio::Mp3Decoder::Status::Error) {
        probe.error =
            QStringLiteral("le décodage s'arrête après %1 ms").arg(toMs(decoded, probe.rate));
        return probe;
    }
    probe.plays = true;

    audio::LengthScanner scanner;
    // The scan needs a source of its own, since the first one was moved into the decoder.
    if (scanner.start(decoder.cloneSource())) {
        while (!scanner.step(kSlice)) {
        }
    }
    // A counted length is preferred and is exact. Otherwise the decoder's length is used with its
    // own word on exactness; with neither, the duration keeps its initial value.
    if (scanner.samples() > 0) {
        probe.durationMs = toMs(scanner.samples(), probe.rate);
        probe.durationExact = true;
    } else if (decoder.length() > 0) {
        probe.durationMs = toMs(decoder.length(), probe.rate);
        probe.durationExact = decoder.lengthExact();
    }
    return probe;
}

SentenceCount countSentences(const QString& soundPath) {
    SentenceCount count;
    audio::SentenceFinder finder;
    const bool started =
        finder.start(soundPath, [&soundPath]() -> std::unique_ptr<audio::ByteSource> {
            audio::SourceResult source = audio::openFileSource(soundPath);
            if (source.error != audio::NoError) return nullptr;
            return std::move(source.source);
        });
    // Copied before the early return, so a cue file's problem is reported even when the search
    // cannot start.
    count.vttProblem = finder.cueFile().problem;
    if (!started) return count;
    if (finder.fromCues()) {
        // Every cue counts as a sentence, but cueIds takes each non-empty id once: ids a, b, b and
        // one empty give a count of 4 and the list a, b.
        count.count = int(finder.cueFile().cues.size());
        count.from = content::displayName(QFileInfo(finder.cueFile().path).fileName());
        QSet<QString> seen;
        for (const sentences::VttCue& cue : finder.cueFile().cues)
            if (!cue.id.isEmpty() && !seen.contains(cue.id)) {
                seen.insert(cue.id);
                count.cueIds << cue.id;
            }
        return count;
    }
    // Without cues the sentences come from the pauses in the sound, so the scan must finish before
    // the points are counted.
    while (!finder.step(kSlice)) {
    }
    if (finder.scanRate() > 0) {
        count.count = int(finder.points(finder.scanRate()).size());
        count.from = QStringLiteral("pauses");
    }
    return count;
}

} // namespace check
