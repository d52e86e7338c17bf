// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace sentences {

// How the energy gate tells sentences apart. Levels are mean squares of
// samples in [-1, 1] over frames of 10 to 20 ms.
struct GateSettings {
    // The speech level is this percentile of the frames that are not digital
    // silence (below -70 dBFS).
    double loudPercentile = 0.95;
    // A frame is quiet this far below the speech level, or 6 dB above the
    // noise floor (the 10th percentile of all frames) when that is higher, but
    // never closer than 20 dB to speech: a softer passage is no pause.
    double pauseBelowDb = 30.0;
    // Quiet at least this long is a pause between sentences. The rule of thumb
    // is 300 ms; synthetic and read speech holds commas up to 300 ms and full
    // stops from about 420 ms, so the default sits between the two.
    int minPauseMs = 350;
    // A sentence (from its point to the next one) is at least this long;
    // shorter ones join the sentence before them.
    int minSentenceMs = 500;
    // A sentence point falls this long before speech resumes (never before
    // the pause began).
    int leadMs = 100;
};

// The levels the gate decides by, as mean squares: the speech level, the
// noise floor, and the level under which a frame is quiet (negative when
// nothing but digital silence was heard).
struct GateLevels {
    double speech = 0;
    double floor = 0;
    double quiet = -1;
};
GateLevels gateLevels(const std::vector<float>& levels, const GateSettings& settings = {});

// The frame length in samples for frames of about `frameMs` at `rate`.
int frameLengthFor(int rate, int frameMs = 10);

// The decision: sentence start points, in samples, from per-frame levels.
// - No frame: no point (nothing was heard, e.g. the decoding failed).
// - Otherwise the first point is 0, or `leadMs` before the first speech when
//   the file opens with a pause; one point follows each pause inside the file
//   (a pause at the end starts nothing).
// - Silence only, or speech with no pause: one sentence, the point 0.
// `totalSamples` is the length of the recording (frames times their length
// when 0); the last sentence ends there.
std::vector<qint64> sentenceStarts(const std::vector<float>& levels, int frameLength, int rate,
                                   const GateSettings& settings = {}, qint64 totalSamples = 0);

// The same, fed as the levels or samples come (a scan in slices), decided at
// the end.
class SentenceGate {
public:
    SentenceGate(int rate, int frameLength, GateSettings settings = {});

    // One frame's level (mean square).
    void addLevel(float meanSquare);
    // Samples, interleaved with `channels` channels (their squares averaged).
    void addSamples(const float* samples, std::size_t frames, int channels);
    // `frames` samples that were not decoded, known to be speech (a scan that
    // skips what is surely loud): every frame they touch is loud, and for the
    // speech level and the noise floor they count as alike the samples fed
    // with addSpeechSample.
    void addLoud(qint64 frames);
    // Decoded samples, fed as addSamples does, that also stand for the speech
    // added with addLoud (an even spread of it).
    void addSpeechSample(const float* samples, std::size_t frames, int channels);
    qint64 samplesFed() const { return fed_; }
    // The sentence points of everything fed (a last partial frame counts).
    std::vector<qint64> finish();
    // After finish: whether every stretch fed with addSpeechSample (one call)
    // is, as a whole, at least `marginDb` above the quiet level, i.e. whether
    // the speech that was skipped can be trusted to be loud (a dip inside a
    // word is no pause). True when there was none.
    bool speechSamplesLoud(double marginDb = 0.0) const;

private:
    void feed(const float* samples, std::size_t frames, int channels, bool speechSample);
    void endFrame(float level);

    int rate_;
    int frameLength_;
    GateSettings settings_;
    std::vector<float> levels_;       // +infinity: loud, not decoded
    std::vector<float> speech_;       // levels of the frames standing for those
    std::vector<float> sampleLevels_; // of each addSpeechSample call
    double sum_ = 0;
    int inFrame_ = 0;
    int sampledInFrame_ = 0;
    bool loudInFrame_ = false;
    qint64 fed_ = 0;
    double quiet_ = -1;
};

} // namespace sentences
