// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/task/TaskControl.h"

#include <QString>
#include <QStringList>
#include <vector>

// A teacher's recording read whatever its format (MP3, WAV, FLAC, Ogg
// Vorbis/Opus, M4A/AAC), and turned into the MP3 a course holds. No widget:
// the window runs these on a worker thread.
namespace atelier::media {

// The rate the workshop analyses and shows a recording at: enough for speech.
inline constexpr int kAnalysisRate = 16000;
// The longest recording taken as one lesson, in seconds (90 minutes).
inline constexpr int kLongestLessonSeconds = 90 * 60;

// The file name endings taken as recordings, lower case, without the dot.
const QStringList& audioSuffixes();
// Whether `fileName` ends in one of them, in any letter case.
bool isAudioName(const QString& fileName);
// Whether `a` comes before `b` as a teacher reads names: numbers as numbers
// ("2" before "10", leading zeros aside), letter case aside, then the name as
// written. Not QCollator, whose numeric order depends on the locale.
bool readingOrder(const QString& a, const QString& b);
// The regular files of `folder` named as recordings, as full paths, in
// reading order of their names.
QStringList recordingsInFolder(const QString& folder);

// What a recording is, read from its header without decoding it.
struct AudioInfo {
    QString error;  // why it cannot be used, in French; empty when it can
    QString format; // "MP3", "WAV", "FLAC", "Ogg Vorbis", "Opus", "AAC"...
    QString title;  // the title tag, empty when none
    int rate = 0;   // its own sample rate
    int channels = 0;
    qint64 durationMs = -1; // -1: unknown
    bool ok() const { return error.isEmpty(); }
};
AudioInfo probe(const QString& path);

// A recording decoded to mono at kAnalysisRate, for the aligner and the
// waveform. Refused, in French: a file that is not a recording, a truncated
// or unreadable one, no sound stream, longer than kLongestLessonSeconds.
struct Analysis {
    QString error;
    std::vector<float> samples; // mono, -1 to 1
    int rate = kAnalysisRate;
    bool cancelled = false;
    bool ok() const { return error.isEmpty() && !cancelled; }
};
Analysis decodeForAnalysis(const QString& path, const TaskControl& control = {});

// How a recording becomes the course's MP3.
struct Mp3Choice {
    int bitrateKbps = 64; // constant bit rate; 64 is fit for speech
    bool mono = true;     // speech needs no stereo; halves the size
};
// The bit rates offered to the teacher, lowest first.
const std::vector<int>& offeredBitrates();

// Writes `path` as `target`, an MP3 made by LAME at the recording's own rate
// (a rate LAME cannot take is brought to the nearest it can). Writes to a
// temporary name beside `target` and renames it only when the whole file is
// done, so a failure or a cancel leaves nothing half-written. Returns the
// error in French, empty on success.
QString convertToMp3(const QString& path, const QString& target, const Mp3Choice& choice,
                     const TaskControl& control = {});

} // namespace atelier::media
