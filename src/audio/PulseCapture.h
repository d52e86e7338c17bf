// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/CaptureSource.h"
#include "audio/PulseContext.h"

#include <atomic>
#include <cstdint>
#include <string>

struct pa_stream;

namespace audio {

// The microphone on a PulseAudio server (or PipeWire's PulseAudio server): a
// record stream from the default source, mono float at the source's own rate.
//
// The server keeps what it captured until the stream reads it, up to its
// largest buffer (several seconds): a recorder kept off the cores for a good
// part of a second on a busy machine loses nothing. Blocks come about every
// 10 ms, so the level meter and a stop see them soon.
//
// A microphone is a source that is not the monitor of an output; the count of
// them is kept up to date from the server's events, so available() is cheap.
// The stream is opened for each recording and closed after it (a microphone
// left open shows as in use).
//
// Threading: the CaptureSource methods run on the recorder's thread; the
// loop's thread runs the callbacks and the sink, under the loop's lock, so no
// sink call can come once close() has taken that lock.
class PulseCapture final : public CaptureSource {
public:
    PulseCapture() = default;
    ~PulseCapture() override;
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    // Connects to the server; false when none answers within `timeoutMs`.
    bool connect(int timeoutMs = 2000);
    std::string serverName() const { return context_.serverName(); }

    bool available() override;
    int open(Sink sink) override;
    void start() override;
    void close() override;
    bool lost() const override;

    // Times the server had to throw captured sound away because the stream
    // did not read it in time, since open().
    int overruns() const { return overruns_.load(); }

private:
    bool ensureConnected();
    void countMicrophones();
    void read();
    void dropStream();

    PulseContext context_;
    pa_stream* stream_ = nullptr;
    Sink sink_;
    bool started_ = false;
    std::int64_t startedNs_ = 0;

    // Set by the loop thread.
    std::atomic<bool> failed_{false};
    std::atomic<int> microphones_{-1}; // -1 until the server answered
    int counting_ = 0;                 // loop thread only: sources in the list being read
    bool counted_ = false;             // loop thread only
    std::atomic<std::int64_t> lastBlockNs_{0};
    std::atomic<int> overruns_{0};
};

} // namespace audio
