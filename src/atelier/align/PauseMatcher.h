// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/align/AlignControl.h"
#include "atelier/align/VoiceEnvelope.h"

#include <QtGlobal>
#include <vector>

namespace atelier {

// How a line's fit to a stretch of voice is scored.
struct MatchSettings {
    // Spread of ln(voiced length / expected length) for one line: a line said
    // 1.4 times slower than the text's average costs about as much as one
    // 50 ms pause more is worth.
    double sigma = 0.35;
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
    // A line that holds a pause worth more than its allowance (a boundary's
    // worth) costs this times the excess.
    double insideWeight = 1.0;
};

// The worth of a boundary at a pause of `ms` milliseconds, without its depth.
double pauseWorth(double ms, const MatchSettings& settings = {});

struct MatchResult {
    enum class Outcome { Matched, NoFit, Cancelled };
    Outcome outcome = Outcome::NoFit;
    // For each line, the index of the pause its voice starts after.
    std::vector<int> starts;
    // Cells of the table worked out: grows with lines times the band, never
    // with lines times pauses.
    qint64 cells = 0;
};

// Chooses, for each of the lines (their spoken weights), the pause its voice
// starts after, by dynamic programming: boundaries are scored by their pause
// length and depth, lines by how well the voice between their boundaries
// fits the time the text says they take (the voiced length shared out by
// weight). Each line only looks at pauses within a band of voiced time around
// where the text puts it, so time and memory grow as lines times band.
// `allowance` is, per line, the worth of the longest pause it may hold inside
// (more for a line with commas, infinite with a full stop inside).
// `pauses[0]` is the lead-in (VoiceEnvelope::pauses).
MatchResult matchPauses(const VoiceEnvelope& envelope, const std::vector<Pause>& pauses,
                        const std::vector<double>& weights, const std::vector<double>& allowance,
                        const AlignControl& control, std::pair<double, double> share,
                        const MatchSettings& settings = {});

} // namespace atelier
