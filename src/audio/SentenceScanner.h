#pragma once

#include "audio/ByteSource.h"

#include <QtGlobal>
#include <chrono>
#include <memory>
#include <vector>

struct mpg123_handle_struct;

namespace learner {
class SentenceGate;
}

namespace audio {

// Finds the sentence points of an input from its pauses, on a decoder handle
// of its own, a slice at a time, so that the player thread can go on feeding
// the output between slices. Decodes mixed to mono at a quarter of the rate
// (a half for 16 to 24 kHz streams): enough for the levels of 10 ms frames, and
// several times cheaper than a full decode. The decision is learner's
// SentenceGate.
class SentenceScanner {
public:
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
    // The recording's rate (0 until known).
    int rate() const { return rate_; }
    void reset();

private:
    bool readSome();
    void finish(bool ok);

    std::unique_ptr<ByteSource> source_;
    mpg123_handle_struct* mh_ = nullptr;
    std::unique_ptr<learner::SentenceGate> gate_;
    std::vector<qint64> points_;
    int rate_ = 0;
    int factor_ = 1; // recording samples per decoded sample
    bool finished_ = false;
};

} // namespace audio
