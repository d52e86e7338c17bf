// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/ByteSource.h"
#include "audio/Mpg123Ptr.h"

#include <QtGlobal>
#include <chrono>
#include <memory>

namespace audio {

class Mp3Decoder;

// Finds the exact length of a stream that has no header saying it, by walking
// its frames on a handle of its own, a slice at a time, so that the player
// thread can go on feeding the output between slices.
class LengthScanner {
public:
    LengthScanner() = default;
    ~LengthScanner();
    LengthScanner(const LengthScanner&) = delete;
    LengthScanner& operator=(const LengthScanner&) = delete;

    // Starts a scan of this input. False when it cannot be scanned.
    bool start(std::unique_ptr<ByteSource> source);
    bool active() const { return mh_ != nullptr && !finished_; }
    // Walks frames for about `budget`. True once the scan is over.
    bool step(std::chrono::microseconds budget);
    // After a successful scan: the length in samples (0 when it failed).
    qint64 samples() const { return ok_ ? samples_ : 0; }
    // Gives the decoder the frame index built by the scan, for fast seeks.
    void shareIndex(Mp3Decoder& decoder) const;
    void reset();

private:
    std::unique_ptr<ByteSource> source_;
    Mpg123Ptr mh_;
    qint64 samples_ = 0;
    bool finished_ = false;
    bool ok_ = false;
};

} // namespace audio
