// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/NullOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

// Simulates a sound device by arithmetic on frame counts, without a thread or timer. advance()
// moves the counts on by the time since its last call, and the methods that depend on them call it
// first. write() applies the gains to a private copy, shows it to the tap and adds to the written
// count. When the caller passes no shared device a private one is made, so device_ is not null.
NullOutput::NullOutput(NullOutputOptions options, std::shared_ptr<NullDevice> device)
    : options_(options), device_(device ? std::move(device) : std::make_shared<NullDevice>()) {}

bool NullOutput::open(const OutputFormat& format) {
    // close() runs flush(), so even an open() that is then refused adds one to the flush count.
    close();
    if (!device_->available.load() || device_->lost.load()) return false;
    format_ = format;
    open_ = true;
    paused_ = true;
    device_->opens.fetch_add(1);
    return true;
}

void NullOutput::close() {
    flush();
    open_ = false;
    paused_ = true;
}

std::size_t NullOutput::capacity() const {
    // At least one frame, however small the options; 0.25 s at 44100 Hz gives 11025.
    return static_cast<std::size_t>(std::max(1.0, options_.bufferSeconds * format_.rate));
}

void NullOutput::advance() const {
    const Clock::time_point now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last_).count();
    // Updated before the early return, so that time spent paused or closed is not played in one
    // jump later.
    last_ = now;
    if (!open_ || paused_ || options_.speed <= 0) return;
    const double step = dt * format_.rate * options_.speed;
    const double take = std::min(step, written_ - consumed_);
    // Once all is taken, the count is set to written_ itself, so no rounding remainder stays
    // queued.
    consumed_ = take >= written_ - consumed_ ? written_ : consumed_ + take;
    // For example, with a latency of 100 and 100 frames inside, a step of 50 that finds only 20
    // queued leaves 100 - 30 = 70.
    const double latency = static_cast<double>(options_.latencyFrames);
    // While fed, the device holds its latency's worth; starved, it drains.
    inDevice_ = take >= step ? std::min(latency, inDevice_ + take)
                             : std::max(0.0, std::min(latency, inDevice_ + take) - (step - take));
}

std::size_t NullOutput::writable() const {
    if (!open_) return 0;
    advance();
    const double queued = written_ - consumed_;
    return static_cast<std::size_t>(std::max(0.0, static_cast<double>(capacity()) - queued));
}

std::size_t NullOutput::write(const float* samples, std::size_t frames) {
    const std::size_t n = std::min(frames, writable());
    if (n == 0) return 0;
    const std::size_t count = n * static_cast<std::size_t>(format_.channels);
    // The scratch buffer only grows, so blocks of a steady size allocate once.
    if (scratchSize_ < count) {
        scratch_ = std::make_unique<float[]>(count);
        scratchSize_ = count;
    }
    std::memcpy(scratch_.get(), samples, count * sizeof(float));
    applyGains(scratch_.get(), n, format_.channels, gains_);
    if (device_->onWrite) device_->onWrite(scratch_.get(), n, format_);
    written_ += static_cast<double>(n);
    if (options_.speed <= 0) consumed_ = written_;
    return n;
}

std::size_t NullOutput::pending() const {
    if (!open_) return 0;
    advance();
    if (options_.speed <= 0) return 0;
    // Rounded up, so that half a frame still to be heard counts as 1 and not as finished.
    return static_cast<std::size_t>(std::ceil(written_ - consumed_ + inDevice_));
}

void NullOutput::setPaused(bool paused) {
    // Settles the elapsed time under the old state before switching; otherwise a pause would lose
    // the frames played since the last query.
    advance();
    paused_ = paused;
}

void NullOutput::flush() {
    advance();
    device_->flushes.fetch_add(1);
    written_ = consumed_ = inDevice_ = 0;
}

bool NullOutput::lost() const {
    return open_ && device_->lost.load();
}

} // namespace audio
