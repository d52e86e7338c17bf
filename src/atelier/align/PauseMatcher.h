// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/align/LessonText.h"
#include "atelier/align/VoiceEnvelope.h"
#include "atelier/task/TaskControl.h"

#include <QtGlobal>
#include <vector>

namespace atelier {

// How a line's fit to a stretch of voice is scored.
struct MatchSettings {
    // Spread of ln(voiced length / expected length) for one line: a line said
    // 1.4 times slower than the text's average costs about as much as one
    // 50 ms pause more is worth.
    double sigma = 0.35;
    // Added to both lengths before the ratio is taken: a short piece's
    // length says less (its last syllable drawn out before a pause, a
    // consonant under the threshold).
    double slackFrames = 10;
    // Beyond these ratios a line does not fit at all.
    double minRatio = 0.2;
    double maxRatio = 5.0;
    // A boundary is worth this times ln(1 + pause / 50 ms), plus a little for
    // its depth below the speech level.
    double pauseWeight = 1.0;
    double depthWeight = 0.03;
    // Starting the first line later than the voice costs this, plus this per
    // second of voice left out (the first second after music is free).
    double skipCost = 1.0;
    double skipPerSecond = 2.0;
    // A stretch that holds a pause worth more than its allowance (a
    // boundary's worth) costs this times the excess.
    double insideWeight = 1.0;
    // A stretch whose pause inside costs more than this is not tried.
    double insideCap = 8.0;
    // The pause a stretch may hold inside without a cost: with no mark, over
    // a comma (over a full stop, any).
    // A stretch's syllable beats against its syllables (scaled by the
    // recording's beats per syllable): this times the squared difference
    // over twice the squared spread, the spread growing with the count.
    double beatWeight = 0.5;
    double beatSpread = 1.0;
    double beatSpreadShare = 0.15;
    double plainAllowanceMs = 150;
    double commaAllowanceMs = 400;
};

// The worth of a boundary at a pause of `ms` milliseconds, without its depth.
double pauseWorth(double ms, const MatchSettings& settings = {});

// One part of a line as the matcher takes it: its weight, scaled to the
// voice's speed, and what comes before it.
struct MatchPart {
    double weight = 0;
    int syllables = 0;
    LinePart::After after = LinePart::After::LineStart;
};

struct MatchResult {
    enum class Outcome { Matched, NoFit, Cancelled };
    Outcome outcome = Outcome::NoFit;
    // For each part, the index of the pause its voice starts after; -1 for a
    // part said on from the one before without a pause. A part that opens a
    // line always has one.
    std::vector<int> starts;
    // Cells of the table worked out: grows with lines times the band, never
    // with lines times pauses.
    qint64 cells = 0;
};

// What the voice says near each line's start, for a match of the pauses.
struct MatchGuide {
    // For each line: the first and last pause it may start after.
    std::vector<std::pair<int, int>> range;
    // For each line: the bonus of each pause of its range, first to last.
    std::vector<std::vector<double>> bonus;
};

// Chooses, for each part of the lines, the pause its voice starts after, by
// dynamic programming: boundaries are scored by their pause length and depth,
// stretches of voice by how well they fit the time the text says their parts
// take (the voiced length shared out by weight). A part that follows a mark
// inside its line may start after a pause or run on from the part before
// (both then fit as one stretch); a line always starts after a pause. A
// stretch may hold a pause inside up to the worth of 150 ms, 400 ms when it
// runs over a comma, any when it runs over a full stop. Each part only looks
// at pauses within a band of voiced time around where the text puts it, so
// time and memory grow as parts times band. `pauses[0]` is the lead-in
// (VoiceEnvelope::pauses).
//
// With a guide, each line starts within its range of pauses, and starting
// after a pause there is worth its bonus (what the voice says there).
MatchResult matchPauses(const VoiceEnvelope& envelope, const std::vector<Pause>& pauses,
                        const std::vector<MatchPart>& parts, const TaskControl& control,
                        std::pair<double, double> share, const MatchSettings& settings = {},
                        const MatchGuide* guide = nullptr);

} // namespace atelier
