// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/VoiceMatch.h"

#include "atelier/align/VoiceFeatures.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace atelier {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
// How many frames before a pause's end an opening may start, and after.
constexpr int kEarly = 2;
constexpr int kLate = 3;

// What the synthesiser said of one line: its opening and its ending.
struct Said {
    std::vector<Cepstrum> opening;
    std::vector<Cepstrum> ending; // in reverse: its last frame first
    bool french = false;
};

// The frames of `samples` louder than 40 dB below their loudest, first to last.
std::pair<long, long> voiceOf(std::span<const float> samples, int hop) {
    std::vector<double> level;
    for (std::size_t i = 0; i + std::size_t(hop) <= samples.size(); i += std::size_t(hop)) {
        double e = 0;
        for (std::size_t k = i; k < i + std::size_t(hop); ++k)
            e += double(samples[k]) * samples[k];
        level.push_back(e);
    }
    if (level.empty()) return {0, 0};
    const double top = *std::max_element(level.begin(), level.end()) * 1e-4;
    long a = 0;
    long b = long(level.size());
    while (a < b && level[std::size_t(a)] <= top)
        ++a;
    while (b > a && level[std::size_t(b - 1)] <= top)
        --b;
    return {a, b};
}

std::vector<Cepstrum> cepstraOf(LineSpeaker& speaker, const QString& text, bool french) {
    int rate = 0;
    const std::vector<float> wave = speaker.say(text, french, rate);
    if (wave.empty() || rate < 4000) return {};
    VoiceFeatures features(rate);
    const auto [from, to] = voiceOf(wave, features.frameLength());
    std::vector<Cepstrum> out;
    features.frames(wave, from, to, out);
    return out;
}

Said say(LineSpeaker& speaker, const LessonLine& line, const VoiceMatchSettings& s) {
    Said said;
    said.french = line.french;
    const QStringList words = line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return said;
    const std::size_t most = std::size_t(s.templateFrames);
    if (words.size() <= s.wholeWords && line.text.size() <= s.mostCharacters) {
        said.opening = cepstraOf(speaker, line.text, line.french);
        said.ending.assign(said.opening.rbegin(),
                           said.opening.rbegin() +
                               std::ptrdiff_t(std::min(most, said.opening.size())));
    } else {
        // A few words, and never a long run of letters: what is said stays
        // short whatever the line.
        const QString first = words.mid(0, s.edgeWords).join(QLatin1Char(' '));
        const QString last = words.mid(words.size() - s.edgeWords).join(QLatin1Char(' '));
        said.opening = cepstraOf(speaker, first.left(s.mostCharacters), line.french);
        const std::vector<Cepstrum> end =
            cepstraOf(speaker, last.right(s.mostCharacters), line.french);
        said.ending.assign(end.rbegin(), end.rbegin() + std::ptrdiff_t(std::min(most, end.size())));
    }
    if (said.opening.size() > most) said.opening.resize(most);
    return said;
}

// The rows of a warping, kept between calls.
struct Warping {
    std::vector<double> row, before, older; // costs of template frames i, i - 1, i - 2
    std::vector<float> near, here;          // distances of frames i - 1 and i
};

float distance(const Cepstrum& a, const Cepstrum& b) {
    float sum = 0;
    for (std::size_t q = 0; q < a.size(); ++q) {
        const float d = a[q] - b[q];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// The mean distance per template frame of the best warping of `words` onto
// the recording's frames from `from` on (backwards when `step` is -1), each
// template frame matched once, the recording going half to twice as fast,
// starting within kEarly..kLate frames of `from` and ending anywhere.
double warp(const std::vector<Cepstrum>& words, const std::vector<Cepstrum>& voice, int from,
            int step, Warping& w) {
    const int n = int(words.size());
    if (n < 5) return kNever;
    const int width = 2 * n + kEarly + kLate + 1;
    auto frame = [&](int k) { return from + step * (k - kEarly); };
    int m = 0;
    while (m < width && frame(m) >= 0 && frame(m) < int(voice.size()))
        ++m;
    if (m <= kEarly + kLate) return kNever;
    const std::size_t size = std::size_t(m);
    w.row.assign(size, kNever);
    w.before.assign(size, kNever);
    w.older.assign(size, kNever);
    w.near.assign(size, 0.0f);
    w.here.assign(size, 0.0f);
    for (int k = 0; k <= kEarly + kLate && k < m; ++k) {
        w.near[std::size_t(k)] = distance(words[0], voice[std::size_t(frame(k))]);
        w.before[std::size_t(k)] = w.near[std::size_t(k)];
    }
    for (int i = 1; i < n; ++i) {
        std::fill(w.row.begin(), w.row.end(), kNever);
        const int lo = std::max(1, i / 2);
        const int hi = std::min(m - 1, 2 * i + kEarly + kLate);
        for (int k = lo; k <= hi; ++k) {
            const float d = distance(words[std::size_t(i)], voice[std::size_t(frame(k))]);
            w.here[std::size_t(k)] = d;
            double best = w.before[std::size_t(k - 1)];
            if (k >= 2) best = std::min(best, w.before[std::size_t(k - 2)]);
            // Two template frames on one frame of the recording: the first's
            // distance there too.
            if (i >= 2) best = std::min(best, w.older[std::size_t(k - 1)] + w.near[std::size_t(k)]);
            if (best < kNever) w.row[std::size_t(k)] = best + d;
        }
        std::swap(w.older, w.before);
        std::swap(w.before, w.row);
        std::swap(w.near, w.here);
    }
    return *std::min_element(w.before.begin(), w.before.end()) / n;
}

// For lines `from` to `to`: the bonuses of the pauses in each one's range
// (into `guide`), and how much better than the others each start sounds.
struct Weighed {
    double contrast = 0;
    int compared = 0;
};

Weighed weigh(std::size_t from, std::size_t to, const std::vector<Said>& said,
              const std::vector<Cepstrum>& voice, const std::vector<Pause>& pauses,
              const std::vector<int>& starts, double weight, MatchGuide& guide,
              const std::function<bool(std::size_t)>& going) {
    Weighed out;
    Warping warping;
    std::vector<double> costs;
    for (std::size_t i = from; i < to; ++i) {
        if (!going(i)) return out;
        const int chosen = starts[i];
        const auto [first, last] = guide.range[i];
        costs.clear();
        double sum = 0;
        int count = 0;
        for (int j = first; j <= last; ++j) {
            const Pause& p = pauses[std::size_t(j)];
            // The mean of the two sides: the first line has only its opening.
            double c = warp(said[i].opening, voice, p.to, 1, warping);
            if (i > 0 && c < kNever)
                c = 0.5 * (c + warp(said[i - 1].ending, voice, p.from - 1, -1, warping));
            costs.push_back(c);
            if (c < kNever) {
                sum += c;
                ++count;
            }
        }
        const double here = costs[std::size_t(chosen - first)];
        if (count < 2 || here == kNever) {
            guide.bonus[i].assign(costs.size(), 0.0);
            continue;
        }
        const double mean = sum / count;
        guide.bonus[i].clear();
        for (const double c : costs)
            guide.bonus[i].push_back(c < kNever ? weight * (mean - c) : 0.0);
        out.contrast += (sum - here) / (count - 1) - here;
        ++out.compared;
    }
    return out;
}

} // namespace

VoiceVerdict hearVoice(std::span<const float> samples, int rate, const VoiceEnvelope& envelope,
                       const std::vector<Pause>& pauses, const std::vector<LessonLine>& lines,
                       const std::vector<int>& starts, LineSpeaker& speaker,
                       const TaskControl& control, std::pair<double, double> s, MatchGuide& guide,
                       const VoiceMatchSettings& vs) {
    const std::size_t n = lines.size();
    const double half = (s.second - s.first) / 2;
    // Two threads: the synthesiser says the lines while the recording's
    // frames are worked out, then each weighs half of the lines. Only this
    // one reports progress.
    std::vector<Said> said(n);
    std::thread saying([&] {
        for (std::size_t i = 0; i < n && !control.cancelled(); ++i)
            said[i] = say(speaker, lines[i], vs);
    });

    // The recording's frames around each start that may move, normalised on
    // its voiced ones.
    const int reach = int(vs.reachSeconds * 100);
    const int around = 2 * vs.templateFrames + kEarly + kLate + 2;
    const int frames = envelope.frameCount();
    std::vector<Cepstrum> voice(static_cast<std::size_t>(frames));
    // Each line may start after the pauses within reach of its start; the
    // frames the warps of those read are worked out.
    guide.range.assign(n, {0, 0});
    guide.bonus.assign(n, {});
    std::vector<int> needed(std::size_t(frames) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Pause& at = pauses[std::size_t(starts[i])];
        int first = starts[i];
        while (first > 0 && pauses[std::size_t(first - 1)].to >= at.from - reach)
            --first;
        int last = starts[i];
        while (last + 1 < int(pauses.size()) && pauses[std::size_t(last + 1)].from <= at.to + reach)
            ++last;
        guide.range[i] = {first, last};
        const int from = std::max(0, pauses[std::size_t(first)].from - around);
        const int to = std::min(frames, pauses[std::size_t(last)].to + around);
        needed[std::size_t(from)] += 1;
        needed[std::size_t(to)] -= 1;
    }
    std::vector<char> wanted(static_cast<std::size_t>(frames));
    int open = 0;
    for (int f = 0; f < frames; ++f) {
        open += needed[std::size_t(f)];
        wanted[std::size_t(f)] = open > 0;
    }
    VoiceFeatures features(rate);
    std::vector<Cepstrum> voiced;
    std::vector<Cepstrum> piece;
    const int step = std::max(1000, frames / 50); // frames between reports
    for (int f = 0; f < frames && !control.cancelled();) {
        if (!wanted[std::size_t(f)]) {
            ++f;
            continue;
        }
        int to = f + 1;
        while (to < frames && wanted[std::size_t(to)] && to - f < 1000)
            ++to;
        piece.clear();
        features.frames(samples, f, to, piece);
        for (int g = f; g < to; ++g) {
            voice[std::size_t(g)] = piece[std::size_t(g - f)];
            if (envelope.voiced(g)) voiced.push_back(voice[std::size_t(g)]);
        }
        if (to / step != f / step) control.report(s.first + half * double(to) / frames);
        f = to;
    }
    saying.join();
    if (control.cancelled()) return VoiceVerdict::Cancelled;
    const CepstrumScale scale = CepstrumScale::of(voiced);
    voiced = {};
    for (Cepstrum& c : voice)
        scale.apply(c);
    // What the lines sound like, each language's voice normalised on its own.
    for (const bool french : {false, true}) {
        std::vector<Cepstrum> all;
        for (const Said& l : said)
            if (l.french == french) {
                all.insert(all.end(), l.opening.begin(), l.opening.end());
                all.insert(all.end(), l.ending.begin(), l.ending.end());
            }
        const CepstrumScale own = CepstrumScale::of(all);
        for (Said& l : said)
            if (l.french == french) {
                for (Cepstrum& c : l.opening)
                    own.apply(c);
                for (Cepstrum& c : l.ending)
                    own.apply(c);
            }
    }

    const std::size_t middle = n / 2;
    Weighed later;
    std::thread weighing([&] {
        later = weigh(middle, n, said, voice, pauses, starts, vs.weight, guide,
                      [&control](std::size_t) { return !control.cancelled(); });
    });
    const std::size_t reportEvery = std::max<std::size_t>(1, middle / 50);
    const Weighed sooner =
        weigh(0, middle, said, voice, pauses, starts, vs.weight, guide, [&](std::size_t i) {
            if (i % reportEvery == 0)
                control.report(s.first +
                               half * (1 + double(i) / double(std::max<std::size_t>(1, middle))));
            return !control.cancelled();
        });
    weighing.join();
    if (control.cancelled()) return VoiceVerdict::Cancelled;
    control.report(s.second);
    // How much better the voice matches where the pauses put the lines than
    // at the other pauses near them. A voice that does not sound like the
    // text (another text, another language, no speech at all) sounds no
    // better there: the pauses alone then decide.
    const int compared = sooner.compared + later.compared;
    const double contrast = sooner.contrast + later.contrast;
    return compared >= vs.fewest && contrast / compared >= vs.contrast ? VoiceVerdict::Heard
                                                                       : VoiceVerdict::Unheard;
}

} // namespace atelier
