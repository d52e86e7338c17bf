// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Mp3Decoder.h"

#include "audio/Mpg123Handle.h"

namespace audio {
namespace {
constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = kChannels * sizeof(float);
// Reads that return nothing and say nothing, before the stream is given up.
constexpr int kMaxIdleReads = 64;
} // namespace

Mp3Decoder::Mp3Decoder() = default;

Mp3Decoder::~Mp3Decoder() {
    close();
}

void Mp3Decoder::close() {
    mh_.reset();
    source_.reset();
}

ErrorCode Mp3Decoder::open(std::unique_ptr<ByteSource> source) {
    close();
    source_ = std::move(source);
    mh_ = newMpg123Handle(source_.get());
    if (!mh_) return DecoderFailure;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh_.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        const ErrorCode code = source_->failed() ? ReadError : NotMpegAudio;
        close();
        return code;
    }
    format_ = {static_cast<int>(rate), kChannels};
    const off_t length = mpg123_length(mh_.get());
    length_ = length > 0 ? qint64(length) : 0;
    // A LAME/Info header gives the exact length (and the encoder delay); without
    // one libmpg123's length is a guess from the file size.
    long delay = -1;
    double unused = 0;
    exact_ = mpg123_getstate(mh_.get(), MPG123_ENC_DELAY, &delay, &unused) == MPG123_OK &&
             delay >= 0 && length_ > 0;
    position_ = 0;
    idleReads_ = 0;
    return NoError;
}

void Mp3Decoder::setExactLength(qint64 samples) {
    length_ = samples;
    exact_ = true;
}

Mp3Decoder::Status Mp3Decoder::read(float* out, std::size_t maxFrames, std::size_t& frames) {
    frames = 0;
    if (!mh_) return Status::Error;
    size_t bytes = 0;
    const int r = mpg123_read(mh_.get(), out, maxFrames * kFrameBytes, &bytes);
    frames = bytes / kFrameBytes;
    position_ += static_cast<qint64>(frames);
    if (r == MPG123_DONE) return Status::Done;
    if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_getformat(mh_.get(), &rate, &channels, &encoding);
        // A change of rate in mid-stream is garbage: end the stream there.
        if (rate != format_.rate) return Status::Error;
    } else if (r != MPG123_OK) {
        return Status::Error;
    }
    idleReads_ = frames > 0 ? 0 : idleReads_ + 1;
    return idleReads_ > kMaxIdleReads ? Status::Error : Status::Ok;
}

bool Mp3Decoder::seek(qint64 sample) {
    if (!mh_) return false;
    const off_t r = mpg123_seek(mh_.get(), static_cast<off_t>(sample), SEEK_SET);
    if (r < 0) return false;
    position_ = r;
    idleReads_ = 0;
    return true;
}

std::unique_ptr<ByteSource> Mp3Decoder::cloneSource() const {
    return source_ ? source_->clone() : nullptr;
}

} // namespace audio
