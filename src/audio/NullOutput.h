// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"
#include "audio/Volume.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace audio {

// State shared between a NullOutput and whoever made it (a test, a benchmark):
// controls that stand for the device, and a tap on the frames handed to it.
struct NullDevice {
    // false: open() fails as when there is no audio device.
    std::atomic<bool> available{true};
    // true: the device reports itself lost (the sound server went away).
    std::atomic<bool> lost{false};
    // Every open() that succeeded, every flush() (seek, stop, new input).
    std::atomic<int> opens{0};
    std::atomic<int> flushes{0};
    // Called on the player thread with each block taken by write(), after the
    // gains were applied. Set it before the player starts.
    std::function<void(const float* samples, std::size_t frames, const OutputFormat&)> onWrite;
};

struct NullOutputOptions {
    // Playback speed of the simulated clock: 1 is real time, 0 consumes every
    // frame the moment it is written (the player then decodes flat out).
    double speed = 1.0;
    // Simulated device latency, in frames, reported by pending().
    std::size_t latencyFrames = 0;
    // Capacity of the simulated buffer.
    double bufferSeconds = 0.25;
};

// An ideal device with a simulated clock. Same threading contract as
// AudioOutput: every method on the player thread.
class NullOutput final : public AudioOutput {
public:
    explicit NullOutput(NullOutputOptions options = {}, std::shared_ptr<NullDevice> device = {});

    bool open(const OutputFormat& format) override;
    void close() override;
    bool isOpen() const override { return open_; }
    std::size_t writable() const override;
    std::size_t write(const float* samples, std::size_t frames) override;
    std::size_t pending() const override;
    void setPaused(bool paused) override;
    void flush() override;
    void setGain(float left, float right) override { gains_ = {left, right}; }
    bool lost() const override;

private:
    using Clock = std::chrono::steady_clock;
    void advance() const;
    std::size_t capacity() const;

    NullOutputOptions options_;
    std::shared_ptr<NullDevice> device_;
    OutputFormat format_;
    Gains gains_;
    bool open_ = false;
    bool paused_ = true;
    std::size_t scratchSize_ = 0;
    std::unique_ptr<float[]> scratch_;
    // Simulated clock, advanced lazily by the const queries.
    mutable double written_ = 0;  // frames written since the last flush
    mutable double consumed_ = 0; // frames the device took
    mutable double inDevice_ = 0; // frames taken but not yet heard
    mutable Clock::time_point last_;
};

} // namespace audio
