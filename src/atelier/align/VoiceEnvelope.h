// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/task/TaskControl.h"

#include <QtGlobal>
#include <span>
#include <vector>

namespace atelier {

// A quiet stretch between two stretches of voice, in frames.
struct Pause {
    int from = 0;      // its first quiet frame
    int to = 0;        // the frame the voice resumes at
    float depthDb = 0; // how far its frames lie below the speech level, on average
    int frames() const { return to - from; }
};

// The loudness of a recording frame by frame (10 ms), and what it tells:
// where the voice is, where it pauses, and how much non-speech (a jingle,
// music, silence) comes before it.
//
// A frame is voiced when its level is within 30 dB of the speech level (the
// 95th percentile after the opening), or 20 dB when the noise floor (10th
// percentile) is that high, and at least 6 dB above that floor. Music at the
// start is told from speech by its steadiness: over a second, speech has many
// frames 10 dB or more below its loudest (between syllables and words),
// sustained music hardly any.
class VoiceEnvelope {
public:
    static constexpr int kFrameMs = 10;

    // Reads the samples (mono). False when cancelled. Reports progress from
    // `share.first` to `share.second`.
    bool measure(std::span<const float> samples, int rate, const TaskControl& control,
                 std::pair<double, double> share = {0.0, 1.0});

    int frameLength() const { return frameLength_; }
    int frameCount() const { return int(db_.size()); }
    // Mean squares of the frames' samples.
    const std::vector<float>& meanSquares() const { return meanSquares_; }
    float levelDb(int frame) const { return db_[std::size_t(frame)]; }

    // Whether anything louder than the noise floor was heard after the opening.
    bool hasSpeech() const { return speechTo_ > speechFrom_; }
    float speechDb() const { return speechDb_; }
    float floorDb() const { return floorDb_; }
    float gateDb() const { return gateDb_; }
    bool voiced(int frame) const { return db_[std::size_t(frame)] >= gateDb_; }
    // Frames before this one that are voiced.
    int voicedBefore(int frame) const { return voicedBefore_[std::size_t(frame)]; }

    // The end of the opening that is not speech (music, a jingle): 0 without one.
    int introEnd() const { return introEnd_; }
    bool hasIntro() const { return introEnd_ > 0; }
    // The first voiced frame at or after the opening, and one past the last.
    int speechFrom() const { return speechFrom_; }
    int speechTo() const { return speechTo_; }
    // One past the last voiced frame before `frame` (the pause before it
    // starts there), not before the speech.
    int voiceEndBefore(int frame) const;

    // Syllable beats before `frame`: peaks of the voice's level (over 50 ms)
    // that stand at least 4 dB above the dips on both sides of them. Their
    // count tells how many syllables a stretch holds whatever the speed.
    int beatsBefore(int frame) const { return beatsBefore_[std::size_t(frame)]; }

    // The level of the pauses: the median of the quiet frames inside the speech.
    float pauseDb() const { return pauseDb_; }
    // Where the sound that leads into the voice at `to` starts: the breath or
    // weak consonant that stays under the voice's threshold but stands out of
    // the pauses' level (over 50 ms). Walks back from `to` at most `most`
    // frames and never before `limit`.
    int onsetBefore(int to, int limit, int most) const;

    // The candidate sentence boundaries: first the lead-in, the quiet before
    // speechFrom (empty when music runs straight into the voice), then every
    // run of at least `minFrames` quiet frames inside the speech.
    std::vector<Pause> pauses(int minFrames) const;

private:
    int findIntro() const;
    int settleIntro(int window) const;
    void findBeats();

    int frameLength_ = 1;
    std::vector<float> meanSquares_;
    std::vector<float> db_;
    std::vector<int> voicedBefore_;
    std::vector<int> beatsBefore_;
    float speechDb_ = 0;
    float floorDb_ = 0;
    float gateDb_ = 0;
    float pauseDb_ = 0;
    int introEnd_ = 0;
    int speechFrom_ = 0;
    int speechTo_ = 0;
};

} // namespace atelier
