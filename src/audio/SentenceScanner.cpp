#include "audio/SentenceScanner.h"

#include "audio/Mpg123Handle.h"
#include "learner/SentenceGate.h"

namespace audio {
namespace {

// libmpg123 synthesises at a half or a quarter of the rate (DOWN_SAMPLE 1 or
// 2) only when the result is one of its rates: the lowest such, from 8 kHz.
long downSampleFor(long rate) {
    for (long shift = 2; shift > 0; --shift) {
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            if (rates[i] >= 8000 && rates[i] << shift == rate) return shift;
    }
    return 0;
}

// The stream's rate, from its first frame, or 0.
long probeRate(ByteSource* source) {
    std::unique_ptr<mpg123_handle, Mpg123Deleter> mh(newMpg123Handle(source));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (!mh || mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK) return 0;
    return rate;
}

// Mono floats (channels mixed) at the rate divided by 2 to the `shift`.
bool setUpForLevels(mpg123_handle* mh, long rate, long shift) {
    bool ok = mpg123_param(mh, MPG123_DOWN_SAMPLE, shift, 0) == MPG123_OK;
    ok = ok && mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_FORCE_STEREO, 0) == MPG123_OK;
    ok = ok && mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_MONO_MIX, 0) == MPG123_OK;
    ok = ok && mpg123_format_none(mh) == MPG123_OK;
    return ok && mpg123_format(mh, rate >> shift, MPG123_MONO, MPG123_ENC_FLOAT_32) == MPG123_OK;
}

} // namespace

SentenceScanner::SentenceScanner() = default;

SentenceScanner::~SentenceScanner() {
    reset();
}

void SentenceScanner::reset() {
    if (mh_) Mpg123Deleter{}(mh_);
    mh_ = nullptr;
    source_.reset();
    gate_.reset();
    points_.clear();
    rate_ = 0;
    factor_ = 1;
    finished_ = false;
}

bool SentenceScanner::start(std::unique_ptr<ByteSource> source) {
    reset();
    if (!source) return false;
    source_ = std::move(source);
    const long rate = probeRate(source_.get());
    const long shift = downSampleFor(rate);
    if (rate > 0 && source_->seek(0, SEEK_SET) == 0) mh_ = newMpg123Handle(source_.get());
    if (mh_ && !setUpForLevels(mh_, rate, shift)) {
        Mpg123Deleter{}(mh_);
        mh_ = nullptr;
    }
    if (!mh_) source_.reset();
    return mh_ != nullptr;
}

bool SentenceScanner::step(std::chrono::microseconds budget) {
    if (!active()) return true;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        // A read (about 90 ms of sound) takes some 30 microseconds.
        for (int i = 0; i < 4; ++i)
            if (!readSome()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

bool SentenceScanner::readSome() {
    // A frame or so of mono floats at a quarter of the rate: 1152 / 4 samples.
    float buffer[1024];
    size_t bytes = 0;
    // mpg123_read, not mpg123_decode_frame: it drops the encoder's delay and
    // padding, so that the points fall where the player's decoder counts.
    const int r = mpg123_read(mh_, buffer, sizeof buffer, &bytes);
    if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        long spf = 0;
        mpg123_getformat(mh_, &rate, &channels, &encoding);
        mpg123_frameinfo info{};
        if (mpg123_info(mh_, &info) == MPG123_OK) spf = info.rate;
        if (gate_ || rate <= 0 || channels != 1 || encoding != MPG123_ENC_FLOAT_32 || spf <= 0) {
            // A second format inside one stream: its levels cannot go on.
            finish(false);
            return false;
        }
        rate_ = int(spf);
        factor_ = int(spf / rate);
        if (factor_ < 1 || rate * factor_ != spf) {
            finish(false);
            return false;
        }
        gate_ = std::make_unique<learner::SentenceGate>(int(rate),
                                                        learner::frameLengthFor(int(rate), 10));
        return true;
    }
    if ((r == MPG123_OK || r == MPG123_DONE) && gate_ && bytes > 0)
        gate_->addSamples(buffer, bytes / sizeof(float), 1);
    if (r == MPG123_OK) return true;
    finish(r == MPG123_DONE && !source_->failed());
    return false;
}

void SentenceScanner::finish(bool ok) {
    finished_ = true;
    if (!ok || !gate_) {
        points_.clear();
        return;
    }
    points_ = gate_->finish();
    for (qint64& p : points_)
        p *= factor_;
}

} // namespace audio
