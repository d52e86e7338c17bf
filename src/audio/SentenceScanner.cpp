// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SentenceScanner.h"

#include "audio/Mpg123Handle.h"
#include "audio/SideInfo.h"
#include "audio/sentences/SentenceGate.h"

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
    const Mpg123Ptr mh = newMpg123Handle(source);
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
    mh_.reset();
    index_.reset();
    indexSource_.reset();
    source_.reset();
    gate_.reset();
    frames_.clear();
    runs_.clear();
    run_ = 0;
    nextFrame_ = 0;
    points_.clear();
    shift_ = 0;
    rate_ = 0;
    factor_ = 1;
    phase_ = Phase::Full;
    decodedAll_ = false;
    finished_ = false;
}

bool SentenceScanner::start(std::unique_ptr<ByteSource> source) {
    reset();
    if (!source) return false;
    source_ = std::move(source);
    if (!openDecoder()) {
        source_.reset();
        return false;
    }
    phase_ = Phase::Full;
    decodedAll_ = true;
    if (method_ == Method::Sparse) {
        indexSource_ = source_->clone();
        if (indexSource_) index_ = newMpg123Handle(indexSource_.get());
        if (index_) {
            phase_ = Phase::Index;
            decodedAll_ = false;
        } else {
            indexSource_.reset();
        }
    }
    return true;
}

bool SentenceScanner::openDecoder() {
    mh_.reset();
    if (source_->seek(0, SEEK_SET) != 0) return false;
    const long rate = probeRate(source_.get());
    shift_ = downSampleFor(rate);
    if (rate <= 0 || source_->seek(0, SEEK_SET) != 0) return false;
    mh_ = newMpg123Handle(source_.get());
    if (mh_ && !setUpForLevels(mh_.get(), rate, shift_)) mh_.reset();
    return mh_ != nullptr;
}

bool SentenceScanner::step(std::chrono::microseconds budget) {
    if (!active()) return true;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        // A read (about 90 ms of sound) takes some 30 microseconds; a frame's
        // side info well under one.
        const int n = phase_ == Phase::Index ? 64 : 4;
        for (int i = 0; i < n; ++i) {
            const bool more = phase_ == Phase::Index    ? indexSome()
                              : phase_ == Phase::Sparse ? decodeSome()
                                                        : readSome();
            if (!more || !active()) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

bool SentenceScanner::indexSome() {
    // A new format comes with the stream's first frame, read like any other.
    const int r = mpg123_framebyframe_next(index_.get());
    if (r == MPG123_DONE && !indexSource_->failed()) {
        index_.reset();
        indexSource_.reset();
        runs_ = planScan(frames_);
        if (runs_.empty()) return fallBack();
        phase_ = Phase::Sparse;
        return true;
    }
    unsigned long header = 0;
    unsigned char* body = nullptr;
    size_t bytes = 0;
    SideInfo info;
    if ((r != MPG123_OK && r != MPG123_NEW_FORMAT) ||
        mpg123_framedata(index_.get(), &header, &body, &bytes) != MPG123_OK ||
        !parseSideInfo(std::uint32_t(header), body, bytes, &info))
        return fallBack();
    frames_.push_back(summarise(info));
    return true;
}

bool SentenceScanner::decodeSome() {
    if (run_ >= runs_.size()) return fallBack();
    const DecodeRun& run = runs_[run_];
    if (nextFrame_ < run.first && run.first - nextFrame_ > run.primer) {
        // Skip the loud frames: the decoder starts `primer` frames early and
        // drops what they give, and tells where the run starts.
        if (!gate_ || mpg123_param(mh_.get(), MPG123_PREFRAMES, run.primer, 0) != MPG123_OK ||
            mpg123_seek_frame(mh_.get(), run.first, SEEK_SET) != run.first)
            return fallBack();
        const qint64 at = qint64(mpg123_tell(mh_.get()));
        if (at < gate_->samplesFed()) return fallBack();
        gate_->addLoud(at - gate_->samplesFed());
        nextFrame_ = run.first;
        return true;
    }
    off_t num = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    const int r = mpg123_decode_frame(mh_.get(), &num, &audio, &bytes);
    if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_getformat(mh_.get(), &rate, &channels, &encoding);
        return takeFormat(rate, channels, encoding) || fallBack();
    }
    if (source_->failed()) {
        finish(false);
        return false;
    }
    // The last run goes to the end of the stream, whose last frame may give
    // nothing (the encoder's padding).
    if (r == MPG123_DONE && run_ + 1 == runs_.size() && nextFrame_ >= run.first) {
        finish(true);
        if (gate_ && gate_->speechSamplesLoud()) return false;
        // A sample of the skipped frames was not loud: they cannot be trusted.
        finished_ = false;
        return fallBack();
    }
    // Frames that give nothing (the encoder's delay) are not handed out.
    if (r == MPG123_OK && gate_ && gate_->samplesFed() == 0 && num > nextFrame_ && num < run.end)
        nextFrame_ = long(num);
    if (r != MPG123_OK || num != nextFrame_ || !gate_) return fallBack();
    const auto* samples = reinterpret_cast<const float*>(audio);
    if (run.sample && num >= run.first)
        gate_->addSpeechSample(samples, bytes / sizeof(float), 1);
    else
        gate_->addSamples(samples, bytes / sizeof(float), 1);
    ++nextFrame_;
    if (nextFrame_ >= run.end && run_ + 1 < runs_.size()) ++run_;
    return true;
}

bool SentenceScanner::fallBack() {
    index_.reset();
    indexSource_.reset();
    frames_.clear();
    runs_.clear();
    gate_.reset();
    points_.clear();
    rate_ = 0;
    factor_ = 1;
    phase_ = Phase::Full;
    decodedAll_ = true;
    if (source_->failed() || !openDecoder()) {
        finish(false);
        return false;
    }
    return true;
}

bool SentenceScanner::takeFormat(long rate, int channels, int encoding) {
    long spf = 0;
    mpg123_frameinfo info{};
    if (mpg123_info(mh_.get(), &info) == MPG123_OK) spf = info.rate;
    // A second format inside one stream: its levels cannot go on.
    if (gate_ || rate <= 0 || channels != 1 || encoding != MPG123_ENC_FLOAT_32 || spf <= 0)
        return false;
    rate_ = int(spf);
    factor_ = int(spf / rate);
    if (factor_ < 1 || rate * factor_ != spf) return false;
    gate_ = std::make_unique<sentences::SentenceGate>(int(rate),
                                                      sentences::frameLengthFor(int(rate), 10));
    return true;
}

bool SentenceScanner::readSome() {
    // A frame or so of mono floats at a quarter of the rate: 1152 / 4 samples.
    float buffer[1024];
    size_t bytes = 0;
    // mpg123_read, not mpg123_decode_frame: it drops the encoder's delay and
    // padding, so that the points fall where the player's decoder counts.
    const int r = mpg123_read(mh_.get(), buffer, sizeof buffer, &bytes);
    if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_getformat(mh_.get(), &rate, &channels, &encoding);
        if (!takeFormat(rate, channels, encoding)) {
            finish(false);
            return false;
        }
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
    index_.reset();
    indexSource_.reset();
    if (!ok || !gate_) {
        points_.clear();
        return;
    }
    points_ = gate_->finish();
    for (qint64& p : points_)
        p *= factor_;
}

} // namespace audio
