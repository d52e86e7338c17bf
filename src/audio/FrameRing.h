// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

// A ring of interleaved float frames between one producer thread (the
// player) and one consumer thread (the sound device's callback), without a
// lock: the device thread never waits for the player thread, which may be
// preempted at any moment on a busy machine.
//
// The producer queues up to `limit` frames; the ring holds twice that, so
// that after a flush the producer can queue new frames at once while the
// consumer may still be copying the dropped ones (their slots are never
// reused before the consumer has let them go).
class FrameRing {
public:
    // Sets the size and empties the ring; with neither thread using it.
    void reset(std::size_t limitFrames, int channels);

    // Producer side.
    // Frames written and neither read nor dropped yet.
    std::size_t queued() const;
    // Frames write() would take now.
    std::size_t space() const;
    std::size_t write(const float* frames, std::size_t count);
    // Drops every frame queued so far: the consumer reads none of them.
    void flush();

    // Consumer side: takes up to `count` frames; returns how many.
    std::size_t read(float* out, std::size_t count);

private:
    std::vector<float> slots_;
    std::size_t capacity_ = 0; // frames
    std::size_t limit_ = 0;
    std::size_t channels_ = 2;
    // Frame counts since reset: written by the producer, read by the
    // consumer, and the count below which frames were dropped (producer).
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<std::uint64_t> dropTo_{0};
};

} // namespace audio
