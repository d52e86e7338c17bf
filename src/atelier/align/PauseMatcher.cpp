// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/PauseMatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace atelier {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// One line's row of the table: the pauses its start may follow, lo to lo +
// cost.size() - 1, with the best total cost of getting there and the pause
// the line before started after.
struct Row {
    int lo = 0;
    std::vector<double> cost;
    std::vector<int> back;
    int hi() const { return lo + int(cost.size()) - 1; }
};

} // namespace

double pauseWorth(double ms, const MatchSettings& s) {
    return s.pauseWeight * std::log1p(ms / 50.0);
}

MatchResult matchPauses(const VoiceEnvelope& envelope, const std::vector<Pause>& pauses,
                        const std::vector<double>& weights, const std::vector<double>& allowance,
                        const AlignControl& control, std::pair<double, double> share,
                        const MatchSettings& s) {
    MatchResult result;
    const int n = int(weights.size());
    const int m = int(pauses.size());
    if (n == 0 || m < n) return result;

    // Positions in voiced frames from the start of the speech: pause gaps do
    // not count, so lines are compared with the voice they hold.
    const int base = envelope.voicedBefore(envelope.speechFrom());
    const auto size = static_cast<std::size_t>(m);
    std::vector<double> onset(size);
    std::vector<double> end(size);
    std::vector<double> score(size);
    for (int j = 0; j < m; ++j) {
        const Pause& p = pauses[std::size_t(j)];
        onset[std::size_t(j)] = envelope.voicedBefore(p.to) - base;
        end[std::size_t(j)] = envelope.voicedBefore(p.from) - base;
        const double ms = double(p.frames() * VoiceEnvelope::kFrameMs);
        score[std::size_t(j)] =
            pauseWorth(ms, s) + s.depthWeight * std::clamp(double(p.depthDb), 0.0, 60.0);
    }
    const double total = envelope.voicedBefore(envelope.speechTo()) - base;
    const double weightSum = std::accumulate(weights.begin(), weights.end(), 0.0);
    if (total <= 0 || weightSum <= 0) return result;
    const double unit = total / weightSum; // voiced frames per unit of weight
    const double band = std::clamp(0.08 * total, 3000.0, 24000.0);
    const double inverse = 1.0 / (2.0 * s.sigma * s.sigma);
    auto fit = [&](double voiced, double expected) {
        if (voiced <= expected * s.minRatio || voiced >= expected * s.maxRatio) return kNever;
        const double l = std::log(voiced / expected);
        return l * l * inverse;
    };
    const double grace = envelope.hasIntro() ? 1000.0 / VoiceEnvelope::kFrameMs : 0.0;

    std::vector<Row> rows(static_cast<std::size_t>(n));
    const int reportEvery = std::max(1, n / 100);
    double at = 0; // where the text puts the current line, in voiced frames
    for (int i = 0; i < n; ++i) {
        if (i % reportEvery == 0) {
            if (control.cancelled()) {
                result.outcome = MatchResult::Outcome::Cancelled;
                return result;
            }
            control.report(share.first + (share.second - share.first) * double(i) / double(n));
        }
        int lo = int(std::lower_bound(onset.begin(), onset.end(), at - band) - onset.begin());
        int hi = int(std::upper_bound(onset.begin(), onset.end(), at + band) - onset.begin()) - 1;
        // Room for the lines before and after this one.
        lo = std::clamp(lo, i, m - n + i);
        hi = std::clamp(hi, lo, m - n + i);
        Row& row = rows[std::size_t(i)];
        row.lo = lo;
        row.cost.assign(std::size_t(hi - lo + 1), kNever);
        row.back.assign(std::size_t(hi - lo + 1), -1);
        result.cells += hi - lo + 1;
        if (i == 0) {
            for (int j = lo; j <= hi; ++j) {
                const double left = std::max(0.0, onset[std::size_t(j)] - grace);
                row.cost[std::size_t(j - lo)] =
                    j == 0 ? 0.0
                           : s.skipCost + s.skipPerSecond * left * VoiceEnvelope::kFrameMs / 1000;
            }
        } else {
            const Row& prev = rows[std::size_t(i - 1)];
            const double expected = unit * weights[std::size_t(i - 1)];
            const auto first = onset.begin() + prev.lo;
            for (int j = lo; j <= hi; ++j) {
                const double stop = end[std::size_t(j)];
                const int kLast = std::min(j - 1, prev.hi());
                if (kLast < prev.lo) continue;
                int k = int(std::lower_bound(first, onset.begin() + kLast + 1,
                                             stop - expected * s.maxRatio) -
                            onset.begin());
                // From the nearest start back, so that the longest pause the
                // line would hold inside is known at each step.
                const double allowed = allowance[std::size_t(i - 1)];
                double inside = 0;
                double best = kNever;
                int from = -1;
                for (int b = kLast; b >= k; --b) {
                    if (b + 1 < j) inside = std::max(inside, score[std::size_t(b + 1)]);
                    const double before = prev.cost[std::size_t(b - prev.lo)];
                    if (before == kNever) continue;
                    const double c = before + fit(stop - onset[std::size_t(b)], expected) +
                                     s.insideWeight * std::max(0.0, inside - allowed);
                    if (c < best) {
                        best = c;
                        from = b;
                    }
                }
                if (from < 0 || best == kNever) continue;
                row.cost[std::size_t(j - lo)] = best - score[std::size_t(j)];
                row.back[std::size_t(j - lo)] = from;
            }
        }
        at += unit * weights[std::size_t(i)];
    }

    // The last line runs to the end of the voice.
    const Row& last = rows.back();
    const double expected = unit * weights.back();
    double best = kNever;
    int from = -1;
    double inside = 0;
    for (int k = m - 1; k > last.hi(); --k)
        inside = std::max(inside, score[std::size_t(k)]);
    for (int k = last.hi(); k >= last.lo; --k) {
        const double before = last.cost[std::size_t(k - last.lo)];
        const double c = before + fit(total - onset[std::size_t(k)], expected) +
                         s.insideWeight * std::max(0.0, inside - allowance.back());
        inside = std::max(inside, score[std::size_t(k)]);
        if (before == kNever) continue;
        if (c < best) {
            best = c;
            from = k;
        }
    }
    if (from < 0) return result;
    result.starts.assign(std::size_t(n), 0);
    for (int i = n - 1; i >= 0; --i) {
        result.starts[std::size_t(i)] = from;
        const Row& row = rows[std::size_t(i)];
        from = row.back[std::size_t(from - row.lo)];
    }
    result.outcome = MatchResult::Outcome::Matched;
    control.report(share.second);
    return result;
}

} // namespace atelier
