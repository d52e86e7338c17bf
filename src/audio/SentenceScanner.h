// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/ByteSource.h"
#include "audio/Mpg123Ptr.h"
#include "audio/ScanPlan.h"

#include <QtGlobal>
#include <chrono>
#include <memory>
#include <vector>

namespace sentences {
class SentenceGate;
}

namespace audio {

// Finds the sentence points of an input from its pauses, on a decoder handle
// of its own, a slice at a time, so that the player thread can go on feeding
// the output between slices. Decodes mixed to mono at a quarter of the rate
// (a half for 16 to 24 kHz streams): enough for the levels of 10 ms frames, and
// several times cheaper than a full decode. The decision is the
// SentenceGate's.
//
// Decoding is the whole cost, so the scan first reads every frame's side info
// (no decoding) and then decodes only what may hold a pause: the frames whose
// quantizer step is well below the loud ones', a margin around them, and an
// even sample of the loud frames for the speech level. When a sample turns out
// quiet or the side info cannot be read, it decodes everything instead.
class SentenceScanner {
public:
    enum class Method {
        Sparse, // skip what the side info shows loud (the default)
        Full,   // decode every frame
    };
    SentenceScanner();
    ~SentenceScanner();
    SentenceScanner(const SentenceScanner&) = delete;
    SentenceScanner& operator=(const SentenceScanner&) = delete;

    // Starts a scan of this input (reads its first frame). False when it cannot
    // be scanned.
    bool start(std::unique_ptr<ByteSource> source);
    bool active() const { return mh_ != nullptr && !finished_; }
    // Decodes for about `budget`. True once the scan is over.
    bool step(std::chrono::microseconds budget);
    // After the scan: the sentence starts in samples at the recording's own
    // rate, first to last; empty when the input could not be decoded.
    const std::vector<qint64>& points() const { return points_; }
    // For the next start.
    void setMethod(Method method) { method_ = method; }
    // After the scan: whether every frame was decoded (the full method, or the
    // sparse one falling back to it).
    bool decodedAll() const { return decodedAll_; }
    // The recording's rate (0 until known).
    int rate() const { return rate_; }
    void reset();

private:
    enum class Phase { Index, Sparse, Full };

    bool openDecoder(); // from the start, as set up for the levels
    bool takeFormat(long rate, int channels, int encoding);
    bool readSome();
    bool indexSome();
    bool decodeSome();
    bool fallBack();
    void finish(bool ok);

    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<ByteSource> indexSource_;
    Mpg123Ptr mh_;
    Mpg123Ptr index_;
    std::unique_ptr<sentences::SentenceGate> gate_;
    std::vector<FrameSummary> frames_;
    std::vector<DecodeRun> runs_;
    std::size_t run_ = 0;
    long nextFrame_ = 0; // the frame the decoder gives next
    std::vector<qint64> points_;
    long shift_ = 0;
    int rate_ = 0;
    int factor_ = 1; // recording samples per decoded sample
    Phase phase_ = Phase::Full;
    Method method_ = Method::Sparse;
    bool decodedAll_ = false;
    bool finished_ = false;
};

} // namespace audio
