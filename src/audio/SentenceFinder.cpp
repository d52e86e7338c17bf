// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SentenceFinder.h"

#include "audio/ByteSource.h"

namespace audio {

// Without cues the caller has to step the scan; with cues the scanner stays reset, so active() is
// false at once.
bool SentenceFinder::start(const QString& soundPath,
                           const std::function<std::unique_ptr<ByteSource>()>& openSource) {
    reset();
    cues_ = readCueFile(soundPath);
    if (cues_.found()) return true;
    std::unique_ptr<ByteSource> source = openSource();
    return source != nullptr && scanner_.start(std::move(source));
}

std::vector<qint64> SentenceFinder::points(int rate) const {
    // `rate` serves the cues alone; the scanner's points already count in samples at the
    // recording's own rate.
    if (cues_.found()) return sentences::cueStarts(cues_.cues, rate);
    return scanner_.points();
}

void SentenceFinder::reset() {
    cues_ = CueFile();
    scanner_.reset();
}

} // namespace audio
