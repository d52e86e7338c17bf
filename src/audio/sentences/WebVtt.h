// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace sentences {

struct VttCue {
    QString id; // empty when the cue has none
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString text; // lines joined by '\n'
};

// A WebVTT file read: its cues in order of start, or why it was refused.
struct VttResult {
    std::vector<VttCue> cues;
    QString error; // why it was refused, in French; empty when it was read
    bool ok() const { return error.isEmpty(); }
};

// Reads a WebVTT file's bytes: UTF-8 with an optional BOM, CRLF, LF or CR
// line ends, optional cue identifiers, times as mm:ss.ttt or hh:mm:ss.ttt,
// cue settings after the times ignored, NOTE, STYLE and REGION blocks skipped.
// Refused, with the line, for: no WEBVTT header, text that is not UTF-8, a
// block with no timing line, a bad time, an end before its start, cues out of
// order of start, or no cue at all.
VttResult parseWebVtt(const QByteArray& bytes);

// The cues' starts as sentence points in samples at `rate`.
std::vector<qint64> cueStarts(const std::vector<VttCue>& cues, int rate);

// The names of the WebVTT file that may stand beside a sound file, in order of
// preference: the sound's own name with ".vtt", then "index.vtt".
QStringList vttNamesFor(const QString& soundFileName);

} // namespace sentences
