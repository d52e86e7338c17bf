// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/align/AlignControl.h"
#include "atelier/align/LessonText.h"
#include "atelier/align/LineSpeaker.h"
#include "atelier/align/VoiceEnvelope.h"

#include <span>
#include <vector>

namespace atelier {

struct VoiceMatchSettings {
    // How far from the start the pauses chose a line's start may move.
    double reachSeconds = 1.5;
    // The longest opening or ending compared, in 10 ms frames.
    int templateFrames = 100;
    // A line moves only when another pause sounds better by this much (mean
    // distance per frame of the synthesised words).
    double margin = 0.25;
    // The lines move only when the voice sounds this much better, on
    // average, where the pauses put them than at the other pauses near them
    // (0.13 to 0.29 on recorded speech, below 0.08 on sounds that are not
    // speech), over at least this many lines.
    double contrast = 0.1;
    int fewest = 4;
    // Lines of up to this many words are said whole; longer ones by their
    // first and last words.
    int wholeWords = 6;
    int edgeWords = 4;
};

// Moves each line's start (`starts`: the index of the pause it follows, in
// order) to the pause near it where the recording sounds most like the
// synthesised opening of the line after it and the ending of the line
// before it, when that is clearly better than where it is. Dynamic time
// warping of cepstra, over a bounded window per line: time linear in the
// lines. A line the speaker cannot say keeps its start. False when cancelled.
bool matchVoice(std::span<const float> samples, int rate, const VoiceEnvelope& envelope,
                const std::vector<Pause>& pauses, const std::vector<LessonLine>& lines,
                std::vector<int>& starts, LineSpeaker& speaker, const AlignControl& control,
                std::pair<double, double> share, const VoiceMatchSettings& settings = {});

} // namespace atelier
