// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/align/LineSpeaker.h"
#include "atelier/task/TaskControl.h"

#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

namespace atelier {

// One line of the text, or one sentence the pauses made, placed in the
// recording (in samples at its rate).
struct AlignedLine {
    QString speaker;  // empty when the line names none
    QString text;     // the line's words; "Phrase 3" without a text
    qint64 start = 0; // a little before the voice starts
    qint64 end = 0;   // where the voice stops, before the pause that follows
};

struct Alignment {
    enum class Error {
        None,
        EmptyText,    // the text has no line
        NoSpeech,     // the recording is empty, silent or noise only
        TooManyLines, // the voice cannot hold that many lines
        Cancelled,
    };
    Error error = Error::None;
    QString message; // for the teacher, in French; empty when it worked
    int rate = 0;
    std::vector<AlignedLine> lines;
    // Where the voice starts, after any music or jingle at the opening.
    qint64 speechStart = 0;
    // Cells of the matching table: grows with lines times a bounded band.
    qint64 cells = 0;

    bool ok() const { return error == Error::None; }
};

// Times each line of `text` (one sentence a line, `Name: text` naming the
// speaker) to `samples`, a mono recording at `rate`. Lines start after the
// pauses a dynamic programme chooses: deep, long pauses that cut the voice
// into stretches as long as the lines' syllables say. Music at the opening is
// skipped. Then the pauses are chosen again with what the voice says near
// each start: where the recording sounds like the line's first words, and
// the line before's last words, as `speaker` says them (espeak-ng's when none
// is given; the pauses alone without one, or when the voice does not sound
// like the text). Runs in time and memory linear in the recording and the
// lines; call it from a worker thread (it takes a second one of its own
// while it listens to the voice).
Alignment alignLines(std::span<const float> samples, int rate, const QString& text,
                     const TaskControl& control = {});
Alignment alignLines(std::span<const float> samples, int rate, const QString& text,
                     const TaskControl& control, LineSpeaker* speaker);

// Without a text: the sentences the pauses make (as the station finds them),
// after any music at the opening, labelled "Phrase 1", "Phrase 2"...
Alignment splitAtPauses(std::span<const float> samples, int rate, const TaskControl& control = {});

} // namespace atelier
