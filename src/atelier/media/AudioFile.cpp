// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/media/AudioFile.h"

#include "atelier/media/SourceReader.h"

#include <QFileInfo>

namespace atelier::media {

const QStringList& audioSuffixes() {
    // mp4 is left out: it is most often a film, which the teacher would not
    // mean as a lesson's recording (its sound can still be opened by name).
    static const QStringList suffixes{QStringLiteral("mp3"),  QStringLiteral("wav"),
                                      QStringLiteral("flac"), QStringLiteral("ogg"),
                                      QStringLiteral("oga"),  QStringLiteral("opus"),
                                      QStringLiteral("m4a"),  QStringLiteral("aac")};
    return suffixes;
}

bool isAudioName(const QString& fileName) {
    return audioSuffixes().contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

AudioInfo probe(const QString& path) {
    AudioInfo info;
    SourceReader::open(path, info);
    return info;
}

Analysis decodeForAnalysis(const QString& path, const TaskControl& control) {
    Analysis result;
    AudioInfo info;
    const std::unique_ptr<SourceReader> reader = SourceReader::open(path, info);
    if (!reader) {
        result.error = info.error;
        return result;
    }
    // Room for the whole length and a little more (a length from the bit rate
    // is an estimate), so that the buffer is not copied while it grows.
    if (info.durationMs > 0)
        result.samples.reserve(std::size_t(info.durationMs * kAnalysisRate / 1000 * 51 / 50) +
                               std::size_t(kAnalysisRate));
    result.error = reader->decode(kAnalysisRate, 1, control, [&](const float* data, qsizetype n) {
        // A resampler overshoots a little next to a clipped peak: kept in range.
        for (qsizetype i = 0; i < n; ++i)
            result.samples.push_back(std::clamp(data[i], -1.0f, 1.0f));
        return QString();
    });
    result.cancelled = reader->cancelled();
    if (!result.ok()) {
        result.samples.clear();
        result.samples.shrink_to_fit();
    }
    return result;
}

const std::vector<int>& offeredBitrates() {
    static const std::vector<int> rates{32, 48, 64, 96, 128, 192};
    return rates;
}

} // namespace atelier::media
