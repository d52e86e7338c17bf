#include "learner/SentenceGate.h"

#include <algorithm>
#include <cmath>

namespace learner {
namespace {

// Mean square of digital silence: -70 dBFS.
constexpr float kSilentLevel = 1e-7f;

double fromDb(double db) {
    return std::pow(10.0, db / 10.0);
}

float percentile(std::vector<float> values, double p) {
    const auto k = static_cast<std::ptrdiff_t>(p * double(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + k, values.end());
    return values[std::size_t(k)];
}

// The level under which a frame is quiet, or a negative value for silence only.
double quietLevel(const std::vector<float>& levels, const GateSettings& s) {
    std::vector<float> heard;
    heard.reserve(levels.size());
    for (const float l : levels)
        if (l >= kSilentLevel) heard.push_back(l);
    if (heard.empty()) return -1;
    const double speech = percentile(std::move(heard), std::clamp(s.loudPercentile, 0.0, 1.0));
    const double floor = percentile(levels, 0.1);
    const double gate = std::max(speech / fromDb(s.pauseBelowDb), floor * fromDb(6));
    return std::min(gate, speech / fromDb(20));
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
        points.erase(points.begin() + std::ptrdiff_t(i == 1 ? 1 : i - 1));
        if (i > 1) --i;
    }
    if (points.size() > 1 && total - points.back() < minLength) points.pop_back();
}

} // namespace

int frameLengthFor(int rate, int frameMs) {
    return std::max(1, rate * frameMs / 1000);
}

std::vector<qint64> sentenceStarts(const std::vector<float>& levels, int frameLength, int rate,
                                   const GateSettings& s, qint64 totalSamples) {
    if (levels.empty() || frameLength <= 0 || rate <= 0) return {};
    const qint64 n = qint64(levels.size());
    const qint64 total = totalSamples > 0 ? totalSamples : n * frameLength;
    const double gate = quietLevel(levels, s);
    if (gate < 0) return {0};

    auto samples = [rate](int ms) { return qint64(ms) * rate / 1000; };
    // A run of q quiet frames is a pause when it lasts the minimum give or take
    // a frame: its edges fall inside the two frames around it.
    const qint64 minPause = samples(s.minPauseMs);
    auto isPause = [&](qint64 q) { return (q + 1) * frameLength >= minPause; };
    const qint64 lead = samples(s.leadMs);

    std::vector<qint64> points;
    qint64 i = 0;
    while (i < n && levels[std::size_t(i)] < gate)
        ++i;
    if (i == n) return {0}; // nothing above the gate
    points.push_back(isPause(i) ? std::max<qint64>(0, i * frameLength - lead) : 0);
    while (i < n) {
        while (i < n && levels[std::size_t(i)] >= gate)
            ++i;
        const qint64 quietFrom = i;
        while (i < n && levels[std::size_t(i)] < gate)
            ++i;
        if (i == n || !isPause(i - quietFrom)) continue;
        points.push_back(std::max(quietFrom * frameLength, i * frameLength - lead));
    }
    mergeShort(points, total, samples(s.minSentenceMs));
    return points;
}

SentenceGate::SentenceGate(int rate, int frameLength, GateSettings settings)
    : rate_(rate), frameLength_(std::max(1, frameLength)), settings_(settings) {}

void SentenceGate::addLevel(float meanSquare) {
    levels_.push_back(meanSquare);
    fed_ += frameLength_;
}

void SentenceGate::addSamples(const float* samples, std::size_t frames, int channels) {
    if (!samples || channels <= 0) return;
    const float scale = 1.0f / float(channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frame = samples + f * std::size_t(channels);
        float square = 0;
        for (int c = 0; c < channels; ++c)
            square += frame[c] * frame[c];
        sum_ += double(square * scale);
        if (++inFrame_ == frameLength_) {
            levels_.push_back(float(sum_ / frameLength_));
            sum_ = 0;
            inFrame_ = 0;
        }
    }
    fed_ += qint64(frames);
}

std::vector<qint64> SentenceGate::finish() {
    if (inFrame_ > 0) {
        levels_.push_back(float(sum_ / inFrame_));
        sum_ = 0;
        inFrame_ = 0;
    }
    return sentenceStarts(levels_, frameLength_, rate_, settings_, fed_);
}

} // namespace learner
