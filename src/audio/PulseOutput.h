// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"
#include "audio/PulseContext.h"

#include <atomic>
#include <cstdint>
#include <string>

struct pa_stream;

namespace audio {

// How deep the sound server's buffer for the station's stream is while
// playing. A busy machine may keep the player thread off a core for a good
// part of a second; the server, which plays from this buffer, then still has
// sound to play. With 16 busy loops on 2 cores a quarter of a second still
// broke now and then (gaps of up to 210 ms); half a second did not.
struct PulseBuffer {
    int targetMs = 500;
    // The server starts (and, after running dry, restarts) playing once this
    // much is queued; gestures start it at once whatever is queued.
    int startMs = 20;
};

// The output on a PulseAudio server (or PipeWire's PulseAudio server): one
// playback stream with a deep server-side buffer, driven through libpulse's
// threaded main loop.
//
// Gestures stay immediate with that depth: pausing corks the stream (the
// server takes back what it had mixed ahead and keeps it), flush() drops
// everything the server holds, and the next frames start playing at once.
// Gains are the stream's own volume at the server, so a volume change does
// not wait for the queued sound either. pending() is the server's own latency
// figure (queued frames plus the device's delay), interpolated between its
// reports.
//
// Threading: the AudioOutput methods run on the player thread; libpulse's
// loop thread runs the callbacks. Every call into libpulse holds the loop's
// lock; the callbacks only store atomics and wake a waiter.
class PulseOutput final : public AudioOutput {
public:
    explicit PulseOutput(PulseBuffer buffer = {});
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Connects to the server; false when none answers within `timeoutMs`.
    bool connect(int timeoutMs = 2000);
    // "PulseAudio (<server address>)", once connected.
    std::string serverName() const;

    bool open(const OutputFormat& format) override;
    void close() override;
    bool isOpen() const override { return stream_ != nullptr; }
    std::size_t writable() const override;
    std::size_t write(const float* samples, std::size_t frames) override;
    std::size_t pending() const override;
    void setPaused(bool paused) override;
    void flush() override;
    void setGain(float left, float right) override;
    bool lost() const override;

private:
    static void onStreamState(pa_stream* stream, void* self);
    static void onUnderflow(pa_stream* stream, void* self);
    bool gone() const;
    void applyGain();
    void trigger();
    std::size_t room() const;
    std::size_t pendingLocked() const;
    void rebase(std::size_t frames);

    PulseBuffer buffer_;
    PulseContext context_;
    pa_stream* stream_ = nullptr;
    OutputFormat format_;
    std::size_t frameBytes_ = 8;

    std::size_t targetFrames_ = 0; // the server's buffer, as it granted it

    // Player thread only.
    bool paused_ = true;
    bool startWanted_ = false; // the next write starts playing at once
    bool flushed_ = false;     // emptied since the last gesture
    // Pending frames at the last gesture (open, flush, pause, resume), when,
    // and frames written since: the bounds of what the server may report.
    std::size_t base_ = 0;
    std::int64_t baseNs_ = 0;
    std::size_t written_ = 0;
    mutable std::size_t lastPending_ = 0;
    float gainLeft_ = 1.0f;
    float gainRight_ = 1.0f;

    // Set by the loop thread.
    std::atomic<bool> failed_{false};          // the stream failed
    std::atomic<bool> underflowSeen_{false};   // the server ran dry: restart it on the next write
    std::atomic<std::int64_t> underflowNs_{0}; // when, with nothing written since
};

} // namespace audio
