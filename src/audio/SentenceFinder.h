// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/CueFile.h"
#include "audio/SentenceScanner.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace audio {

class ByteSource;

// The sentences of a sound, found the one way the player and the course
// check share: the cues of the WebVTT file beside it (CueFile), or else the
// pauses of the sound itself, scanned a slice at a time.
class SentenceFinder {
public:
    // Reads the cue file of the sound at `soundPath`; without one, starts the
    // pause scan on the source `openSource` gives (asked for only then).
    // False when there is nothing to find: no cue file and no scan.
    bool start(const QString& soundPath,
               const std::function<std::unique_ptr<ByteSource>()>& openSource);
    // True while the pause scan has work left.
    bool active() const { return scanner_.active(); }
    // Scans for about `budget`; true when the scan has ended.
    bool step(std::chrono::microseconds budget) { return scanner_.step(budget); }

    // The cue file read (its problem even when none was taken).
    const CueFile& cueFile() const { return cues_; }
    bool fromCues() const { return cues_.found(); }
    // The sentence starts in samples: the cues' starts at `rate`, or the
    // points the scan found (at the sound's own rate).
    std::vector<qint64> points(int rate) const;
    // The scan's rate (0 until known, and with cues).
    int scanRate() const { return scanner_.rate(); }
    void reset();

private:
    CueFile cues_;
    SentenceScanner scanner_;
};

} // namespace audio
