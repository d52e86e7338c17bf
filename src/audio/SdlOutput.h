// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"
#include "audio/FrameRing.h"

#include <atomic>
#include <cstdint>

namespace audio {

// The program's output: an SDL2 audio device fed from a ring buffer.
//
// Threading: the AudioOutput methods run on the player thread; SDL's device
// thread runs the callback. They share the ring (lock-free, one producer and
// one consumer), the gains and the callback's clock stamps (atomics): the
// device thread never waits for the player thread, which a busy machine may
// preempt at any moment. open() and close() start and join SDL's device
// thread.
class SdlOutput final : public AudioOutput {
public:
    explicit SdlOutput(double bufferSeconds = 0.25);
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    void prepare() override;
    bool open(const OutputFormat& format) override;
    void close() override;
    bool isOpen() const override { return device_ != 0; }
    std::size_t writable() const override;
    std::size_t write(const float* samples, std::size_t frames) override;
    std::size_t pending() const override;
    void setPaused(bool paused) override;
    void flush() override;
    void setGain(float left, float right) override;
    bool lost() const override;

private:
    static void callback(void* self, std::uint8_t* stream, int len);
    void render(float* out, std::size_t frames);
    bool startSubsystem();
    void stopSubsystem();

    double bufferSeconds_;
    bool subsystem_ = false;
    bool restartSubsystem_ = false; // the sound server may have come back
    std::uint32_t device_ = 0;
    OutputFormat format_;
    std::size_t latencyFrames_ = 0;
    bool paused_ = true;         // player thread only
    std::int64_t resumedNs_ = 0; // player thread only

    FrameRing ring_;
    std::atomic<float> gainLeft_{1.0f};
    std::atomic<float> gainRight_{1.0f};

    std::atomic<std::int64_t> lastCallbackNs_{0};
    std::atomic<std::int64_t> lastDataNs_{0};
};

} // namespace audio
