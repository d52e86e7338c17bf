// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/VoiceEnvelope.h"

#include "audio/sentences/SentenceGate.h"

#include <algorithm>
#include <cmath>

namespace atelier {
namespace {

constexpr float kSilentDb = -70.0f; // digital silence, as the station's gate has it
constexpr int kWindow = 100;        // frames in a window of the opening's test (1 s)
constexpr int kHop = 20;
constexpr int kSpeechRun = 5;           // speech-like windows in a row that end the opening
constexpr int kIntroSearch = 120 * 100; // frames: an opening is shorter than 2 minutes

float percentile(std::vector<float> values, double p) {
    if (values.empty()) return kSilentDb;
    const auto k = std::size_t(p * double(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

} // namespace

bool VoiceEnvelope::measure(std::span<const float> samples, int rate, const TaskControl& control,
                            std::pair<double, double> share) {
    *this = VoiceEnvelope();
    if (rate <= 0 || samples.empty()) return !control.cancelled();
    frameLength_ = sentences::frameLengthFor(rate, kFrameMs);
    const std::size_t length = std::size_t(frameLength_);
    const std::size_t frames = (samples.size() + length - 1) / length;
    meanSquares_.resize(frames);
    db_.resize(frames);
    const std::size_t reportEvery = std::max<std::size_t>(1, frames / 100);
    for (std::size_t f = 0; f < frames; ++f) {
        if (f % reportEvery == 0) {
            if (control.cancelled()) return false;
            control.report(share.first + (share.second - share.first) * double(f) / double(frames));
        }
        const std::size_t begin = f * length;
        const std::size_t end = std::min(samples.size(), begin + length);
        double sum = 0;
        for (std::size_t i = begin; i < end; ++i)
            sum += double(samples[i]) * double(samples[i]);
        const float ms = float(sum / double(length));
        meanSquares_[f] = ms;
        db_[f] = 10.0f * std::log10(ms + 1e-10f);
    }

    floorDb_ = percentile(db_, 0.1);
    introEnd_ = findIntro();
    // The speech level, the floor and the voice's threshold after the
    // opening, by the station's own gate.
    const sentences::GateLevels gate = sentences::gateLevels(
        std::vector<float>(meanSquares_.begin() + introEnd_, meanSquares_.end()));
    auto toDb = [](double level) { return 10.0f * std::log10(float(level) + 1e-10f); };
    if (gate.quiet < 0) {
        speechDb_ = kSilentDb; // digital silence only
        floorDb_ = kSilentDb;
        gateDb_ = 0.0f;
    } else {
        speechDb_ = toDb(gate.speech);
        floorDb_ = toDb(gate.floor);
        gateDb_ = toDb(gate.quiet);
    }

    beatsBefore_.assign(frames + 1, 0);
    voicedBefore_.assign(frames + 1, 0);
    for (std::size_t f = 0; f < frames; ++f)
        voicedBefore_[f + 1] = voicedBefore_[f] + (db_[f] >= gateDb_ ? 1 : 0);
    // No voice: nothing above the digital silence, or nothing that stands out
    // from the noise floor.
    if (speechDb_ < -60.0f || speechDb_ < floorDb_ + 15.0f) return !control.cancelled();

    if (introEnd_ > 0) introEnd_ = settleIntro(introEnd_);
    int from = introEnd_;
    while (from < int(frames) && !voiced(from))
        ++from;
    int to = int(frames);
    while (to > from && !voiced(to - 1))
        --to;
    speechFrom_ = from;
    speechTo_ = to;
    std::vector<float> quiet;
    for (int f = from; f < to; ++f)
        if (!voiced(f)) quiet.push_back(db_[std::size_t(f)]);
    pauseDb_ = quiet.empty() ? floorDb_ : percentile(std::move(quiet), 0.5);
    findBeats();
    control.report(share.second);
    return !control.cancelled();
}

int VoiceEnvelope::findIntro() const {
    const int frames = frameCount();
    const int last = std::min(frames - kWindow, kIntroSearch);
    bool steadySeen = false;
    int run = 0;
    int first = -1;
    std::vector<float> window(kWindow);
    for (int w = 0; w <= last; w += kHop) {
        std::copy_n(db_.begin() + w, kWindow, window.begin());
        const float loud = percentile(window, 0.9);
        if (loud < floorDb_ + 10.0f) continue; // quiet: neither music nor speech
        const auto dips = std::count_if(window.begin(), window.end(),
                                        [loud](float d) { return d < loud - 10.0f; });
        if (dips >= kWindow / 12) {
            if (run++ == 0) first = w;
            if (run >= kSpeechRun) return steadySeen ? first : 0;
        } else {
            steadySeen = true;
            run = 0;
        }
    }
    return 0; // music only, or too short to tell: no opening taken off
}

int VoiceEnvelope::settleIntro(int window) const {
    // The windows that first sounded like speech may still hold the end of the
    // music (its fading is uneven enough): the voice starts after the first
    // pause that begins in them.
    const int frames = frameCount();
    const int end = std::min(frames, window + kWindow + kSpeechRun * kHop);
    for (int f = window; f < end; ++f) {
        if (voiced(f)) continue;
        int to = f;
        while (to < frames && !voiced(to))
            ++to;
        if (to - f >= 5) return to;
        f = to;
    }
    return window;
}

int VoiceEnvelope::voiceEndBefore(int frame) const {
    frame = std::min(frame, frameCount());
    while (frame > speechFrom_ && !voiced(frame - 1))
        --frame;
    return frame;
}

void VoiceEnvelope::findBeats() {
    constexpr float kProminence = 4.0f;
    const int frames = frameCount();
    // The level over five frames, in dB.
    std::vector<float> smooth(static_cast<std::size_t>(frames));
    double sum = 0;
    for (int f = 0; f < frames + 2; ++f) {
        if (f < frames) sum += double(meanSquares_[std::size_t(f)]);
        if (f >= 5) sum -= double(meanSquares_[std::size_t(f - 5)]);
        const int centre = f - 2;
        if (centre < 0) continue;
        const int span = std::min(f, frames - 1) - std::max(0, f - 4) + 1;
        smooth[std::size_t(centre)] = 10.0f * std::log10(float(sum / span) + 1e-10f);
    }
    // A peak counts once the level has fallen the prominence below it, when
    // it rose the prominence above the dip before it and is voice.
    std::vector<char> beat(std::size_t(frames), 0);
    float dip = smooth.empty() ? 0 : smooth[0];
    int peak = -1;
    for (int f = 0; f < frames; ++f) {
        const float v = smooth[std::size_t(f)];
        if (peak < 0) {
            if (v >= dip + kProminence && v >= gateDb_) peak = f;
            dip = std::min(dip, v);
        } else if (v > smooth[std::size_t(peak)]) {
            peak = f;
        } else if (v < smooth[std::size_t(peak)] - kProminence) {
            beat[std::size_t(peak)] = 1;
            peak = -1;
            dip = v;
        }
    }
    if (peak >= 0) beat[std::size_t(peak)] = 1;
    for (int f = 0; f < frames; ++f)
        beatsBefore_[std::size_t(f + 1)] = beatsBefore_[std::size_t(f)] + beat[std::size_t(f)];
}

int VoiceEnvelope::onsetBefore(int to, int limit, int most) const {
    // Above the pauses' level by this much on average over five frames:
    // noise's own level wanders by a fraction of a decibel over that span.
    constexpr float kAbove = 1.0f;
    constexpr int kSpan = 5;
    const float threshold = float(std::pow(10.0, (pauseDb_ + kAbove) / 10.0));
    limit = std::max({limit, to - most, 0});
    int f = to;
    while (f - kSpan >= limit) {
        double sum = 0;
        for (int k = f - kSpan; k < f; ++k)
            sum += double(meanSquares_[std::size_t(k)]);
        if (sum / kSpan < threshold) break;
        --f;
    }
    return f;
}

std::vector<Pause> VoiceEnvelope::pauses(int minFrames) const {
    std::vector<Pause> out;
    if (!hasSpeech()) return out;
    auto depth = [this](int from, int to) {
        double sum = 0;
        for (int f = from; f < to; ++f)
            sum += double(speechDb_ - db_[std::size_t(f)]);
        return to > from ? float(sum / (to - from)) : 0.0f;
    };
    int leadFrom = speechFrom_;
    while (leadFrom > introEnd_ && !voiced(leadFrom - 1))
        --leadFrom;
    out.push_back({leadFrom, speechFrom_, depth(leadFrom, speechFrom_)});
    int f = speechFrom_;
    while (f < speechTo_) {
        while (f < speechTo_ && voiced(f))
            ++f;
        const int from = f;
        while (f < speechTo_ && !voiced(f))
            ++f;
        if (f < speechTo_ && f - from >= minFrames) out.push_back({from, f, depth(from, f)});
    }
    return out;
}

} // namespace atelier
