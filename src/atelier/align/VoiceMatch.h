// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/align/LessonText.h"
#include "atelier/align/LineSpeaker.h"
#include "atelier/align/PauseMatcher.h"
#include "atelier/align/VoiceEnvelope.h"
#include "atelier/task/TaskControl.h"

#include <QtGlobal>
#include <span>
#include <vector>

namespace atelier {

struct VoiceMatchSettings {
    // How far from the start the pauses chose a line's start may move.
    double reachSeconds = 2.5;
    // The longest opening or ending compared, in 10 ms frames.
    int templateFrames = 100;
    // A pause's bonus in the match: this times how much better than the
    // mean of the pauses near it the voice sounds there.
    double weight = 6.0;
    // The voice is heard only when it sounds this much better, on average,
    // where the pauses put the lines than at the other pauses near them
    // (0.24 and more on the benchmark's recorded and synthesised speech,
    // below 0.1 on sounds that are not speech), over at least this many
    // lines.
    double contrast = 0.15;
    int fewest = 4;
    // Lines of up to this many words and characters are said whole; longer
    // ones by their first and last words, at most this many characters each.
    int wholeWords = 6;
    int edgeWords = 4;
    qsizetype mostCharacters = 60;
};

enum class VoiceVerdict { Heard, Unheard, Cancelled };

// What the voice says near each line's start (`starts`: the index of the
// pause it follows, as the pauses alone chose): for each pause within reach,
// how much more the recording sounds like the synthesised opening of the line
// after it and the ending of the line before it than at the others, by
// dynamic time warping of cepstra over a bounded window per pause. Fills
// `guide` for a new match of the pauses. Unheard when the voice does not
// sound like the text (the guide then says nothing). Time linear in the
// recording and the lines, on this thread and one more (the synthesiser
// says the lines while the recording's frames are worked out; then each
// thread weighs half of the lines); only this thread reports progress.
VoiceVerdict hearVoice(std::span<const float> samples, int rate, const VoiceEnvelope& envelope,
                       const std::vector<Pause>& pauses, const std::vector<LessonLine>& lines,
                       const std::vector<int>& starts, LineSpeaker& speaker,
                       const TaskControl& control, std::pair<double, double> share,
                       MatchGuide& guide, const VoiceMatchSettings& settings = {});

} // namespace atelier
