// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// What the station's player makes of one album's sound, found on the calling
// thread with the engine's own decoder and scans.
namespace check {

struct SoundProbe {
    bool plays = false;
    QString error;          // French, when it does not play
    qint64 durationMs = -1; // -1: unknown
    bool durationExact = false;
    int rate = 0;
};

// Opens the file as the player does, decodes its first seconds and scans its
// length.
SoundProbe probeSound(const QString& path);

struct SentenceCount {
    int count = -1;     // -1: none found
    QString from;       // the WebVTT file's name, or "pauses"
    QString vttProblem; // a WebVTT file beside it that the station passes over, and why
    // With a WebVTT file: its cues' distinct ids in order of first use, as the
    // station's transcript looks them up in the page (cues without one left out).
    QStringList cueIds;
};

// The sentences the learner tools will step through: the cues of a WebVTT
// file beside the sound, else the pauses of the recording.
SentenceCount countSentences(const QString& soundPath);

} // namespace check
