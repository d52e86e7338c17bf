// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/sentences/WebVtt.h"

#include <QString>
#include <vector>

namespace audio {

// The WebVTT file that gives a sound's sentences: the first of the names
// sentences::vttNamesFor gives, found beside the sound in any letter case, that
// can be read (at most kMaxCueFileBytes) and is WebVTT.
struct CueFile {
    static constexpr qint64 kMaxCueFileBytes = 4 * 1024 * 1024;

    std::vector<sentences::VttCue> cues;
    QString path;    // the file read; empty when none was taken
    QString problem; // the last file passed over: its name as shown and why (French)
    bool found() const { return !path.isEmpty(); }
};

// Reads the cues of the sound at `soundPath`. Runs on any thread.
CueFile readCueFile(const QString& soundPath);

} // namespace audio
