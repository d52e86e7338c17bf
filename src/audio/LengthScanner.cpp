// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/LengthScanner.h"

#include "audio/Mp3Decoder.h"
#include "audio/Mpg123Handle.h"

namespace audio {

// Measures a stream by stepping over its frames and adding up their samples, one time slice per
// step() call. start() takes over a source and builds a handle on it, step() is repeated until it
// returns true, and samples() and shareIndex() then give results only if the scan succeeded.
LengthScanner::~LengthScanner() {
    reset();
}

void LengthScanner::reset() {
    // The handle goes first because it reads through the source.
    mh_.reset();
    source_.reset();
    samples_ = 0;
    finished_ = false;
    ok_ = false;
}

bool LengthScanner::start(std::unique_ptr<ByteSource> source) {
    reset();
    if (!source) return false;
    source_ = std::move(source);
    mh_ = newMpg123Handle(source_.get());
    if (!mh_) source_.reset();
    return mh_ != nullptr;
}

bool LengthScanner::step(std::chrono::microseconds budget) {
    if (!active()) return true;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        // Check the clock every few dozen frames: a frame takes about a microsecond.
        for (int i = 0; i < 64; ++i) {
            const int r = mpg123_framebyframe_next(mh_.get());
            if (r == MPG123_OK || r == MPG123_NEW_FORMAT) {
                // Adds the samples in one frame, so 100 frames of 1152 samples make 115200.
                samples_ += mpg123_spf(mh_.get());
                continue;
            }
            finished_ = true;
            // A total from a scan cut short would be too small, so it counts only after a regular
            // end of stream, with no read failure and at least one frame.
            ok_ = r == MPG123_DONE && !source_->failed() && samples_ > 0;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

void LengthScanner::shareIndex(Mp3Decoder& decoder) const {
    if (!mh_ || !ok_ || !decoder.handle()) return;
    off_t* offsets = nullptr;
    off_t step = 0;
    size_t fill = 0;
    if (mpg123_index(mh_.get(), &offsets, &step, &fill) == MPG123_OK && fill > 0)
        mpg123_set_index(decoder.handle(), offsets, step, fill);
}

} // namespace audio
