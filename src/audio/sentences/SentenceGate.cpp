// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/sentences/SentenceGate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace sentences {
namespace {

// Mean square of digital silence: -70 dBFS.
constexpr float kSilentLevel = 1e-7f;

// Levels are mean squares, so decibels convert as a power ratio: 10 dB is a factor of 10, 20 dB a
// factor of 100 and 6 dB about 3.98.
double fromDb(double db) {
    return std::pow(10.0, db / 10.0);
}

// Takes a copy because nth_element reorders it. The list must not be empty, or size() - 1 wraps
// around. The index is cut down, not rounded: with 20 values and p = 0.95, 0.95 * 19 = 18.05 picks
// index 18.
float percentile(std::vector<float> values, double p) {
    const auto k = static_cast<std::ptrdiff_t>(p * double(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + k, values.end());
    return values[std::size_t(k)];
}

// Infinity is above any finite gate, so these frames count as loud in starts() without a special
// case, and they can still be told apart from measured levels.
constexpr float kLoud = std::numeric_limits<float>::infinity();

// The p-th percentile of the known levels and of `unknown` more levels that
// are spread like `alike` (each of which then weighs unknown / alike.size()).
float percentileWith(const std::vector<float>& known, const std::vector<float>& alike,
                     std::size_t unknown, double p) {
    std::vector<std::pair<float, double>> all;
    all.reserve(known.size() + alike.size());
    for (const float l : known)
        all.emplace_back(l, 1.0);
    // With 12 unknown levels and 4 in `alike`, each of the 4 weighs 3, so together they count as
    // the 12. `alike` must not be empty.
    const double weight = double(unknown) / double(alike.size());
    for (const float l : alike)
        all.emplace_back(l, weight);
    std::sort(all.begin(), all.end());
    const double rank = std::floor(p * double(known.size() + unknown - 1));
    double below = 0;
    for (const auto& [level, w] : all) {
        below += w;
        // With weights of 1 the sum is k + 1 after element k, so the first sum above the rank
        // belongs to the element at that index, as in percentile().
        if (below > rank) return level;
    }
    return all.back().first;
}

// quietLevel for levels some of which were not decoded (kLoud), given the
// levels of decoded speech that stand for them.
double quietLevelWith(const std::vector<float>& levels, const std::vector<float>& alike,
                      const GateSettings& s) {
    std::vector<float> known;
    std::vector<float> heard;
    known.reserve(levels.size());
    std::size_t unknown = 0;
    for (const float l : levels) {
        if (l == kLoud) {
            ++unknown;
            continue;
        }
        known.push_back(l);
        // Digital silence stays in `known` and pulls the noise floor down, but it has no say in
        // the speech level.
        if (l >= kSilentLevel) heard.push_back(l);
    }
    // -2 is distinct from the -1 that gateLevels gives for silence only, and a gate computed below
    // is never negative, so quietLevel can tell the three apart.
    if (unknown == 0 || alike.empty()) return -2; // not this case
    const double speech =
        percentileWith(heard, alike, unknown, std::clamp(s.loudPercentile, 0.0, 1.0));
    const double floor = percentileWith(known, alike, unknown, 0.1);
    const double gate = std::max(speech / fromDb(s.pauseBelowDb), floor * fromDb(6));
    return std::min(gate, speech / fromDb(20));
}

// The level under which a frame is quiet, or a negative value for silence only.
double quietLevel(const std::vector<float>& levels, const std::vector<float>& alike,
                  const GateSettings& s) {
    const double with = quietLevelWith(levels, alike, s);
    if (with > -2) return with;
    return gateLevels(levels, s).quiet;
}

// Drops the points that would make a sentence shorter than `minLength`: a short
// sentence joins the one before it (the first one, the one after it).
void mergeShort(std::vector<qint64>& points, qint64 total, qint64 minLength) {
    std::size_t i = 1;
    while (i < points.size()) {
        if (points[i] - points[i - 1] >= minLength) {
            ++i;
            continue;
        }
        // With a minimum of 500, the points 0, 1000, 1300 lose 1000, so the short middle sentence
        // joins the one before it. For 0, 300, 2000 the first sentence is the short one; point 300
        // goes and 0 stays.
        points.erase(points.begin() + std::ptrdiff_t(i == 1 ? 1 : i - 1));
        // The erased point leaves a new neighbouring pair, so step back and measure that one next.
        if (i > 1) --i;
    }
    // The last sentence has no next point, so it is measured to the end of the recording.
    if (points.size() > 1 && total - points.back() < minLength) points.pop_back();
}

} // namespace

GateLevels gateLevels(const std::vector<float>& levels, const GateSettings& s) {
    std::vector<float> heard;
    heard.reserve(levels.size());
    for (const float l : levels)
        if (l >= kSilentLevel && l != kLoud) heard.push_back(l);
    if (heard.empty()) return {};
    GateLevels g;
    g.speech = percentile(std::move(heard), std::clamp(s.loudPercentile, 0.0, 1.0));
    g.floor = percentile(levels, 0.1);
    // With speech at 0.1 and the floor at 1e-5, 30 dB below speech is 1e-4 and wins over the
    // floor's 4e-5. With the floor at 1e-3 the gate would be 4e-3, and the cap below brings it to
    // 0.1 / 100 = 1e-3.
    const double gate = std::max(g.speech / fromDb(s.pauseBelowDb), g.floor * fromDb(6));
    g.quiet = std::min(gate, g.speech / fromDb(20));
    return g;
}

int frameLengthFor(int rate, int frameMs) {
    return std::max(1, rate * frameMs / 1000);
}

namespace {

std::vector<qint64> starts(const std::vector<float>& levels, double gate, int frameLength, int rate,
                           const GateSettings& s, qint64 totalSamples) {
    if (levels.empty() || frameLength <= 0 || rate <= 0) return {};
    const qint64 n = qint64(levels.size());
    const qint64 total = totalSamples > 0 ? totalSamples : n * frameLength;
    if (gate < 0) return {0};

    // Widened to 64 bits before the product, so long times at high rates do not overflow.
    auto samples = [rate](int ms) { return qint64(ms) * rate / 1000; };
    // A run of q quiet frames is a pause when it lasts the minimum give or take
    // a frame: its edges fall inside the two frames around it.
    const qint64 minPause = samples(s.minPauseMs);
    // At 44100 Hz with frames of 441 samples, 350 ms is 15435 samples, or 35 frames, so 34 quiet
    // frames are enough.
    auto isPause = [&](qint64 q) { return (q + 1) * frameLength >= minPause; };
    const qint64 lead = samples(s.leadMs);

    std::vector<qint64> points;
    qint64 i = 0;
    while (i < n && levels[std::size_t(i)] < gate)
        ++i;
    if (i == n) return {0}; // nothing above the gate
    points.push_back(isPause(i) ? std::max<qint64>(0, i * frameLength - lead) : 0);
    while (i < n) {
        // Each turn passes one loud run and then one quiet run. The loop starts on a loud frame,
        // so it moves forward every time.
        while (i < n && levels[std::size_t(i)] >= gate)
            ++i;
        const qint64 quietFrom = i;
        while (i < n && levels[std::size_t(i)] < gate)
            ++i;
        if (i == n || !isPause(i - quietFrom)) continue;
        // Speech resuming at frame 240 after quiet from frame 200 gives 105840 - 4410 = 101430.
        // The maximum matters when the lead is longer than the pause.
        points.push_back(std::max(quietFrom * frameLength, i * frameLength - lead));
    }
    mergeShort(points, total, samples(s.minSentenceMs));
    return points;
}

} // namespace

std::vector<qint64> sentenceStarts(const std::vector<float>& levels, int frameLength, int rate,
                                   const GateSettings& s, qint64 totalSamples) {
    return starts(levels, quietLevel(levels, {}, s), frameLength, rate, s, totalSamples);
}

SentenceGate::SentenceGate(int rate, int frameLength, GateSettings settings)
    : rate_(rate), frameLength_(std::max(1, frameLength)), settings_(settings) {}

// Leaves the frame being filled by feed() or addLoud() alone, so mix these calls only at frame
// boundaries to keep the levels in order.
void SentenceGate::addLevel(float meanSquare) {
    levels_.push_back(meanSquare);
    fed_ += frameLength_;
}

void SentenceGate::addSamples(const float* samples, std::size_t frames, int channels) {
    feed(samples, frames, channels, false);
}

void SentenceGate::addSpeechSample(const float* samples, std::size_t frames, int channels) {
    feed(samples, frames, channels, true);
}

void SentenceGate::feed(const float* samples, std::size_t frames, int channels, bool speechSample) {
    if (!samples || channels <= 0) return;
    const float scale = 1.0f / float(channels);
    double all = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frame = samples + f * std::size_t(channels);
        float square = 0;
        for (int c = 0; c < channels; ++c)
            square += frame[c] * frame[c];
        sum_ += double(square * scale);
        all += double(square * scale);
        if (speechSample) ++sampledInFrame_;
        // Frames run on across calls: a slice may end in mid-frame and the next one completes it.
        if (++inFrame_ == frameLength_) endFrame(float(sum_ / frameLength_));
    }
    fed_ += qint64(frames);
    if (speechSample && frames > 0) sampleLevels_.push_back(float(all / double(frames)));
}

void SentenceGate::addLoud(qint64 frames) {
    if (frames <= 0) return;
    fed_ += frames;
    loudInFrame_ = true;
    // With frames of 441 samples and 100 already in, 1000 loud samples complete this frame with
    // 341, add one whole frame and leave 218 in the next.
    const qint64 toEnd = frameLength_ - inFrame_;
    if (frames < toEnd) {
        inFrame_ += int(frames);
        return;
    }
    endFrame(kLoud);
    frames -= toEnd;
    levels_.insert(levels_.end(), std::size_t(frames / frameLength_), kLoud);
    inFrame_ = int(frames % frameLength_);
    loudInFrame_ = inFrame_ > 0;
}

void SentenceGate::endFrame(float level) {
    // One skipped sample makes the whole frame loud, whatever was measured in it. Only a frame
    // filled entirely by speech samples joins speech_.
    if (loudInFrame_) {
        level = kLoud;
    } else if (sampledInFrame_ == frameLength_) {
        speech_.push_back(level);
    }
    levels_.push_back(level);
    sum_ = 0;
    inFrame_ = 0;
    sampledInFrame_ = 0;
    loudInFrame_ = false;
}

std::vector<qint64> SentenceGate::finish() {
    if (inFrame_ > 0) {
        // Divided by the samples present, not by the full frame length, which would make a short
        // tail look too quiet.
        const float level = float(sum_ / inFrame_);
        sampledInFrame_ = 0; // a part frame stands for nothing
        endFrame(level);
    }
    quiet_ = quietLevel(levels_, speech_, settings_);
    return starts(levels_, quiet_, frameLength_, rate_, settings_, fed_);
}

bool SentenceGate::speechSamplesLoud(double marginDb) const {
    if (sampleLevels_.empty()) return true;
    const float lowest = *std::min_element(sampleLevels_.begin(), sampleLevels_.end());
    // quiet_ is set by finish(); before that, or after silence only, it is negative and the answer
    // is no.
    return quiet_ >= 0 && double(lowest) >= quiet_ * fromDb(marginDb);
}

} // namespace sentences
