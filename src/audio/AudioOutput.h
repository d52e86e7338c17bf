// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace audio {

// What the player hands to an output: interleaved 32-bit float frames.
struct OutputFormat {
    int rate = 44100;
    int channels = 2;
    bool operator==(const OutputFormat&) const = default;
};

// A push-model audio sink owned and driven by the player thread.
//
// Threading contract, method by method:
// - The constructor may run on any thread; every other method is called from
//   the player thread only, one call at a time. An implementation that has a
//   device thread of its own (SDL's callback) synchronises with it inside.
// - No method blocks for longer than a device open or close takes; write()
//   never waits for room.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Gets ready so that the first open() is quick (for SDL2, connecting to
    // the sound system, and raising the calling thread's priority where the
    // system allows it); called once on the player thread when it starts. A
    // failure here is found again, and reported, by open().
    virtual void prepare() {}
    // Opens the device for this format, paused and empty. Returns false when
    // there is no usable device; the output stays closed. Calling it while
    // open reopens.
    virtual bool open(const OutputFormat& format) = 0;
    // Closes the device at once, dropping what was queued. Clears lost().
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Frames that write() would take now.
    virtual std::size_t writable() const = 0;
    // Queues up to `frames` frames and returns how many it took; never blocks.
    virtual std::size_t write(const float* samples, std::size_t frames) = 0;
    // Frames written but not yet heard: queued frames plus the device latency.
    // Reaches 0 once everything written has been heard.
    virtual std::size_t pending() const = 0;

    // Stops or resumes consumption; queued frames are kept.
    virtual void setPaused(bool paused) = 0;
    // Drops every queued frame: silence at once.
    virtual void flush() = 0;
    // Per-channel linear gains applied from the next frame consumed.
    virtual void setGain(float left, float right) = 0;

    // True once the device went away (sound server stopped, device unplugged)
    // or stopped consuming while playing.
    virtual bool lost() const = 0;
};

// Called once on the player thread when it starts.
using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

} // namespace audio
