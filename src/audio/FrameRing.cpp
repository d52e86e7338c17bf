// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/FrameRing.h"

#include <algorithm>
#include <cstring>

namespace audio {

// Passes interleaved float frames from a producer to a consumer using counts that only grow
// between resets; a frame's slot is its count modulo the capacity. write() copies frames in and
// then publishes the written count, while read() copies them out and then publishes the read
// count. flush() touches no samples: it raises the drop mark, and the next read() jumps to it.
void FrameRing::reset(std::size_t limitFrames, int channels) {
    limit_ = limitFrames;
    capacity_ = 2 * limitFrames;
    channels_ = std::size_t(std::max(1, channels));
    slots_.assign(capacity_ * channels_, 0.0f);
    written_.store(0);
    read_.store(0);
    dropTo_.store(0);
}

std::size_t FrameRing::queued() const {
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    const std::uint64_t from =
        std::max(read_.load(std::memory_order_acquire), dropTo_.load(std::memory_order_relaxed));
    return std::size_t(w - std::min(w, from));
}

std::size_t FrameRing::space() const {
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    // Slots are free once the consumer let them go, dropped or not.
    const std::size_t free = capacity_ - std::size_t(w - read_.load(std::memory_order_acquire));
    const std::size_t q = queued();
    // Both bounds matter. With a limit of 100 and a capacity of 200, flushing 100 unread frames
    // leaves room for 100 more at once; after those and a second flush, nothing fits until the
    // consumer moves on.
    return std::min(free, limit_ > q ? limit_ - q : 0);
}

std::size_t FrameRing::write(const float* frames, std::size_t count) {
    const std::size_t n = std::min(count, space());
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t at = std::size_t((w + done) % capacity_);
        // Stops at the end of the ring, so a block that wraps takes two copies: 100 frames at slot
        // 150 of 200 go as 50 and 50.
        const std::size_t run = std::min(n - done, capacity_ - at);
        std::memcpy(&slots_[at * channels_], frames + done * channels_,
                    run * channels_ * sizeof(float));
        done += run;
    }
    // Released only after the copy, so a consumer that sees the new count also sees the samples.
    written_.store(w + n, std::memory_order_release);
    return n;
}

void FrameRing::flush() {
    dropTo_.store(written_.load(std::memory_order_relaxed), std::memory_order_release);
}

std::size_t FrameRing::read(float* out, std::size_t count) {
    if (capacity_ == 0) return 0;
    std::uint64_t r = read_.load(std::memory_order_relaxed);
    // The written count first: a flush made before those frames were
    // published is then seen below, and nothing dropped is played.
    const std::uint64_t w = written_.load(std::memory_order_acquire);
    // A flush may land after w was loaded and point past it; the inner min keeps r at or below w,
    // so w - r cannot wrap.
    r = std::max(r, std::min(w, dropTo_.load(std::memory_order_acquire)));
    const std::size_t n = std::min(count, std::size_t(w - r));
    std::size_t done = 0;
    while (done < n) {
        const std::size_t at = std::size_t((r + done) % capacity_);
        const std::size_t run = std::min(n - done, capacity_ - at);
        std::memcpy(out + done * channels_, &slots_[at * channels_],
                    run * channels_ * sizeof(float));
        done += run;
    }
    // Stored even when n is 0, because this is also what frees the slots of dropped frames.
    read_.store(r + n, std::memory_order_release);
    return n;
}

} // namespace audio
