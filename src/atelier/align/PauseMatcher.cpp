// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/PauseMatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>

namespace atelier {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// One part's row of the table: the pauses its start may follow, lo to lo +
// cost.size() - 1, with the best total cost of getting there, and the pause
// and the part that the stretch before started at.
struct Row {
    int lo = 0;
    std::vector<double> cost;
    std::vector<int> back;
    std::vector<int> part; // the part whose start that pause was
    int hi() const { return lo + int(cost.size()) - 1; }
};

} // namespace

double pauseWorth(double ms, const MatchSettings& s) {
    return s.pauseWeight * std::log1p(ms / 50.0);
}

MatchResult matchPauses(const VoiceEnvelope& envelope, const std::vector<Pause>& pauses,
                        const std::vector<MatchPart>& parts, const TaskControl& control,
                        std::pair<double, double> share, const MatchSettings& s,
                        const MatchGuide* guide) {
    using After = LinePart::After;
    MatchResult result;
    const int count = int(parts.size());
    const int m = int(pauses.size());
    // Which line each part belongs to, and the first part of its line.
    std::vector<int> line(std::size_t(count), 0);
    std::vector<int> opener(std::size_t(count), 0);
    int n = 0;
    for (int p = 0; p < count; ++p) {
        if (p == 0 || parts[std::size_t(p)].after == After::LineStart) ++n;
        line[std::size_t(p)] = n - 1;
        opener[std::size_t(p)] = p == 0 || parts[std::size_t(p)].after == After::LineStart
                                     ? p
                                     : opener[std::size_t(p - 1)];
    }
    if (count == 0 || m < n) return result;

    // Positions in voiced frames from the start of the speech: pause gaps do
    // not count, so parts are compared with the voice they hold.
    const int base = envelope.voicedBefore(envelope.speechFrom());
    const auto size = static_cast<std::size_t>(m);
    std::vector<double> onset(size);
    std::vector<double> end(size);
    std::vector<double> score(size);
    std::vector<int> beatOnset(size);
    std::vector<int> beatEnd(size);
    for (int j = 0; j < m; ++j) {
        const Pause& p = pauses[std::size_t(j)];
        onset[std::size_t(j)] = envelope.voicedBefore(p.to) - base;
        end[std::size_t(j)] = envelope.voicedBefore(p.from) - base;
        beatOnset[std::size_t(j)] = envelope.beatsBefore(p.to);
        beatEnd[std::size_t(j)] = envelope.beatsBefore(p.from);
        const double ms = double(p.frames() * VoiceEnvelope::kFrameMs);
        score[std::size_t(j)] =
            pauseWorth(ms, s) + s.depthWeight * std::clamp(double(p.depthDb), 0.0, 60.0);
    }
    const double total = envelope.voicedBefore(envelope.speechTo()) - base;
    double weightSum = 0;
    int syllables = 0;
    for (const MatchPart& part : parts) {
        weightSum += part.weight;
        syllables += part.syllables;
    }
    const double beatsPerSyllable = syllables > 0
                                        ? double(envelope.beatsBefore(envelope.speechTo()) -
                                                 envelope.beatsBefore(envelope.speechFrom())) /
                                              syllables
                                        : 0.0;
    auto beatFit = [&](int beats, double expected) {
        if (beatsPerSyllable <= 0) return 0.0;
        const double spread = s.beatSpread + s.beatSpreadShare * expected;
        const double d = beats - expected;
        return s.beatWeight * d * d / (2 * spread * spread);
    };
    if (total <= 0 || weightSum <= 0) return result;
    const double unit = total / weightSum; // voiced frames per unit of weight
    const double band = std::clamp(0.08 * total, 3000.0, 24000.0);
    const double inverse = 1.0 / (2.0 * s.sigma * s.sigma);
    // ln(voiced + slack) for each whole number of voiced frames a stretch
    // can hold (positions are whole frames), worked out once.
    std::vector<double> logVoiced(static_cast<std::size_t>(total) + 1);
    for (std::size_t v = 0; v < logVoiced.size(); ++v)
        logVoiced[v] = std::log(double(v) + s.slackFrames);
    // `logExpected`: ln(expected + slack).
    auto fit = [&](double voiced, double expected, double logExpected) {
        if (voiced <= expected * s.minRatio || voiced >= expected * s.maxRatio) return kNever;
        const double l = logVoiced[std::size_t(voiced)] - logExpected;
        return l * l * inverse;
    };
    const double grace = envelope.hasIntro() ? 1000.0 / VoiceEnvelope::kFrameMs : 0.0;
    const double plain = pauseWorth(s.plainAllowanceMs, s);
    const double comma = pauseWorth(s.commaAllowanceMs, s);

    // The stretches that can end where part `p` starts: from part p - 1, or
    // from an earlier part of p - 1's line when the parts between run on
    // without a pause; each with the voice it should hold and the pause it
    // may hold inside.
    struct Stretch {
        int from;
        double expected;
        double logExpected;
        double beats;
        double allowed;
    };
    auto stretches = [&](int p, std::vector<Stretch>& out) {
        out.clear();
        double expected = 0;
        double beats = 0;
        double allowed = plain;
        for (int q = p - 1; q >= 0; --q) {
            expected += unit * parts[std::size_t(q)].weight;
            beats += beatsPerSyllable * parts[std::size_t(q)].syllables;
            out.push_back({q, expected, std::log(expected + s.slackFrames), beats, allowed});
            const After a = parts[std::size_t(q)].after;
            if (a == After::LineStart) break;
            allowed = a == After::Stop ? kNever : std::max(allowed, comma);
        }
    };

    std::vector<Row> rows(static_cast<std::size_t>(count));
    std::vector<Stretch> ways;
    const int reportEvery = std::max(1, count / 100);
    double at = 0; // where the text puts the current part, in voiced frames
    for (int p = 0; p < count; ++p) {
        if (p % reportEvery == 0) {
            if (control.cancelled()) {
                result.outcome = MatchResult::Outcome::Cancelled;
                return result;
            }
            control.report(share.first + (share.second - share.first) * double(p) / double(count));
        }
        const int i = line[std::size_t(p)];
        const bool opens = opener[std::size_t(p)] == p;
        int lo = int(std::lower_bound(onset.begin(), onset.end(), at - band) - onset.begin());
        int hi = int(std::upper_bound(onset.begin(), onset.end(), at + band) - onset.begin()) - 1;
        // Room for the lines before and after this one; a part inside a line
        // comes after the line's own start.
        const int least = i + (opens ? 0 : 1);
        const int most = m - n + i;
        lo = std::clamp(lo, least, std::max(least, most));
        hi = std::clamp(hi, lo, std::max(lo, most));
        // The bonus of starting this line after each pause, when guided.
        std::span<const double> bonuses;
        int bonusFrom = 0;
        if (guide) {
            const auto [first, last] = guide->range[std::size_t(i)];
            const int after = i + 1 < n ? guide->range[std::size_t(i + 1)].second : m - 1;
            lo = std::max(lo, opens ? first : first + 1);
            hi = std::min(hi, opens ? last : after);
            if (opens) {
                bonuses = guide->bonus[std::size_t(i)];
                bonusFrom = first;
            }
        }
        auto worth = [&](int j) {
            const int k = j - bonusFrom;
            return k >= 0 && k < int(bonuses.size()) ? bonuses[std::size_t(k)] : 0.0;
        };
        Row& row = rows[std::size_t(p)];
        row.lo = lo;
        const std::size_t cells = lo <= most && hi >= lo ? std::size_t(hi - lo + 1) : 0;
        row.cost.assign(cells, kNever);
        row.back.assign(cells, -1);
        row.part.assign(cells, -1);
        result.cells += qint64(cells);
        if (p == 0) {
            for (int j = lo; j <= row.hi(); ++j) {
                const double left = std::max(0.0, onset[std::size_t(j)] - grace);
                row.cost[std::size_t(j - lo)] =
                    (j == 0
                         ? 0.0
                         : s.skipCost + s.skipPerSecond * left * VoiceEnvelope::kFrameMs / 1000) -
                    worth(j);
            }
        } else {
            stretches(p, ways);
            for (int j = lo; j <= row.hi(); ++j) {
                const double stop = end[std::size_t(j)];
                const int beatStop = beatEnd[std::size_t(j)];
                double best = kNever;
                int from = -1;
                int fromPart = -1;
                for (const Stretch& w : ways) {
                    const Row& prev = rows[std::size_t(w.from)];
                    const int kLast = std::min(j - 1, prev.hi());
                    if (kLast < prev.lo) continue;
                    const int k =
                        int(std::lower_bound(onset.begin() + prev.lo, onset.begin() + kLast + 1,
                                             stop - w.expected * s.maxRatio) -
                            onset.begin());
                    // From the nearest start back, so that the longest pause
                    // the stretch would hold inside is known at each step.
                    double inside = 0;
                    for (int b = kLast; b >= k; --b) {
                        if (b + 1 < j) inside = std::max(inside, score[std::size_t(b + 1)]);
                        // Holding a longer pause costs more than any fit
                        // could win back: stop.
                        if (s.insideWeight * (inside - w.allowed) > s.insideCap) break;
                        const double before = prev.cost[std::size_t(b - prev.lo)];
                        if (before == kNever) continue;
                        const double c =
                            before + fit(stop - onset[std::size_t(b)], w.expected, w.logExpected) +
                            beatFit(beatStop - beatOnset[std::size_t(b)], w.beats) +
                            s.insideWeight * std::max(0.0, inside - w.allowed);
                        if (c < best) {
                            best = c;
                            from = b;
                            fromPart = w.from;
                        }
                    }
                }
                if (from < 0 || best == kNever) continue;
                row.cost[std::size_t(j - lo)] = best - score[std::size_t(j)] - worth(j);
                row.back[std::size_t(j - lo)] = from;
                row.part[std::size_t(j - lo)] = fromPart;
            }
        }
        at += unit * parts[std::size_t(p)].weight;
    }

    // The last stretch runs to the end of the voice.
    stretches(count, ways);
    double best = kNever;
    int from = -1;
    int fromPart = -1;
    for (const Stretch& w : ways) {
        const Row& last = rows[std::size_t(w.from)];
        double inside = 0;
        for (int k = m - 1; k > last.hi(); --k)
            inside = std::max(inside, score[std::size_t(k)]);
        for (int k = last.hi(); k >= last.lo; --k) {
            const double before = last.cost[std::size_t(k - last.lo)];
            const double c =
                before + fit(total - onset[std::size_t(k)], w.expected, w.logExpected) +
                beatFit(envelope.beatsBefore(envelope.speechTo()) - beatOnset[std::size_t(k)],
                        w.beats) +
                s.insideWeight * std::max(0.0, inside - w.allowed);
            inside = std::max(inside, score[std::size_t(k)]);
            if (before == kNever) continue;
            if (c < best) {
                best = c;
                from = k;
                fromPart = w.from;
            }
        }
    }
    if (from < 0) return result;
    result.starts.assign(std::size_t(count), -1);
    for (int p = fromPart; p >= 0;) {
        result.starts[std::size_t(p)] = from;
        const Row& row = rows[std::size_t(p)];
        const int at_ = from - row.lo;
        from = row.back[std::size_t(at_)];
        p = row.part[std::size_t(at_)];
    }
    result.outcome = MatchResult::Outcome::Matched;
    control.report(share.second);
    return result;
}

} // namespace atelier
