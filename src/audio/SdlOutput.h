#pragma once

#include "audio/AudioOutput.h"
#include "audio/Volume.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace audio {

// The program's output: an SDL2 audio device fed from a ring buffer.
//
// Threading: the AudioOutput methods run on the player thread; SDL's device
// thread runs the callback. The ring, the gains and the pause flag are shared
// with the callback under mutex_; the callback's clock stamps are atomics.
// open() and close() start and join SDL's device thread.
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
    std::size_t capacity_ = 0;

    mutable std::mutex mutex_; // guards the members below, shared with the callback
    std::vector<float> ring_;
    std::size_t head_ = 0; // frame index of the oldest queued frame
    std::size_t fill_ = 0; // frames queued
    Gains gains_;
    bool paused_ = true;
    std::int64_t resumedNs_ = 0;

    std::atomic<std::int64_t> lastCallbackNs_{0};
    std::atomic<std::int64_t> lastDataNs_{0};
};

} // namespace audio
