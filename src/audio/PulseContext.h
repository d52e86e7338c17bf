// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>
#include <string>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

namespace audio {

// Holds libpulse's loop lock for a scope (nothing when there is no loop).
class PulseLock {
public:
    explicit PulseLock(pa_threaded_mainloop* loop);
    ~PulseLock();
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// Lets an operation run on without waiting for it.
void forgetOperation(pa_operation* op);

// A connection to a PulseAudio server (or PipeWire's PulseAudio server) with
// libpulse's threaded main loop: the loop's thread runs the callbacks, and
// every call into libpulse holds the loop's lock (PulseLock).
class PulseContext {
public:
    PulseContext() = default;
    ~PulseContext();
    PulseContext(const PulseContext&) = delete;
    PulseContext& operator=(const PulseContext&) = delete;

    // Connects as the station; false when no server answers within
    // `timeoutMs`. Connecting again first drops the old connection.
    bool connect(int timeoutMs);
    void disconnect();
    // With the lock held: connected and usable.
    bool ready() const;
    // The server went away or refused us (set on the loop's thread).
    bool failed() const { return failed_.load(); }
    // "PulseAudio (<server address>)", once connected.
    std::string serverName() const;

    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* get() const { return context_; }

    // With the lock held: lets the loop's thread run until `done` holds or
    // the timeout passes; returns `done`'s last answer.
    bool waitFor(const std::function<bool()>& done, int timeoutMs) const;
    // With the lock held: waits until a new stream is ready (true) or failed.
    bool waitReady(pa_stream* stream, int timeoutMs) const;

private:
    static void onState(pa_context* context, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::atomic<bool> failed_{false};
};

} // namespace audio
