// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"
#include "audio/ByteSource.h"
#include "audio/ErrorCodes.h"
#include "audio/Mpg123Ptr.h"

#include <QtGlobal>
#include <cstddef>
#include <memory>

namespace audio {

// Decodes one MP3 input to interleaved float stereo with libmpg123.
// Used by the player thread only.
class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Reads up to the first frame. NoError, or why the input is refused.
    ErrorCode open(std::unique_ptr<ByteSource> source);

    OutputFormat format() const { return format_; }
    // Length in samples: exact when lengthExact(), else libmpg123's estimate;
    // 0 when unknown.
    qint64 length() const { return length_; }
    bool lengthExact() const { return exact_; }
    // Records the exact length found by a scan.
    void setExactLength(qint64 samples);

    enum class Status { Ok, Done, Error };
    // Decodes up to maxFrames frames into out (2 floats a frame). Done comes
    // with the last samples; Error (a read or decoding failure) ends the stream.
    Status read(float* out, std::size_t maxFrames, std::size_t& frames);
    // Moves to a sample, exactly. False when the stream cannot get there.
    bool seek(qint64 sample);
    // The sample that the next read starts with.
    qint64 position() const { return position_; }
    bool readFailed() const { return source_ && source_->failed(); }

    // A second reader of the same input, for the length scan.
    std::unique_ptr<ByteSource> cloneSource() const;
    mpg123_handle_struct* handle() const { return mh_.get(); }

private:
    void close();

    std::unique_ptr<ByteSource> source_;
    Mpg123Ptr mh_;
    OutputFormat format_;
    qint64 length_ = 0;
    qint64 position_ = 0;
    bool exact_ = false;
    int idleReads_ = 0;
};

} // namespace audio
