// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/PulseContext.h"

#include "threads/ShortSlice.h"

#include <chrono>
#include <pulse/pulseaudio.h>
#include <thread>

namespace audio {

PulseLock::PulseLock(pa_threaded_mainloop* loop) : loop_(loop) {
    if (loop_) pa_threaded_mainloop_lock(loop_);
}

PulseLock::~PulseLock() {
    if (loop_) pa_threaded_mainloop_unlock(loop_);
}

void forgetOperation(pa_operation* op) {
    if (op) pa_operation_unref(op);
}

PulseContext::~PulseContext() {
    disconnect();
}

void PulseContext::onState(pa_context* context, void* self) {
    auto* c = static_cast<PulseContext*>(self);
    const pa_context_state_t s = pa_context_get_state(context);
    if (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) c->failed_ = true;
    pa_threaded_mainloop_signal(c->loop_, 0);
}

bool PulseContext::connect(int timeoutMs) {
    disconnect();
    failed_ = false;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return false;
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Vellacor");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "io.github.vellacor.Vellacor");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "io.github.vellacor.Vellacor");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Vellacor", props);
    pa_proplist_free(props);
    if (!context_) {
        disconnect();
        return false;
    }
    pa_context_set_state_callback(context_, &PulseContext::onState, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    // The loop's thread carries every write and gesture to the server: it
    // asks for short turns first thing. Queued before the loop starts, like
    // every call above: once its thread runs, any call into the loop must
    // hold its lock (libpulse queues this event in two steps, and the thread
    // could run and free it in between).
    pa_threaded_mainloop_once_unlocked(
        loop_,
        [](pa_threaded_mainloop*, void*) { threads::requestShortSlice(threads::kResponsiveSlice); },
        nullptr);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        disconnect();
        return false;
    }
    // A server that never answers does not hold the caller's thread longer
    // than the timeout.
    bool ready = false;
    {
        PulseLock lock(loop_);
        waitFor(
            [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) || this->ready(); },
            timeoutMs);
        ready = this->ready();
    }
    if (!ready) disconnect();
    return ready;
}

void PulseContext::disconnect() {
    if (loop_) pa_threaded_mainloop_stop(loop_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    if (loop_) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

bool PulseContext::ready() const {
    return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

std::string PulseContext::serverName() const {
    if (!context_) return {};
    PulseLock lock(loop_);
    std::string name = "PulseAudio";
    const char* server = pa_context_get_server(context_);
    if (server) name += std::string(" (") + server + ")";
    return name;
}

// The loop's thread needs the lock to run the callbacks: the wait lets go of
// it in short steps.
bool PulseContext::waitFor(const std::function<bool()>& done, int timeoutMs) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return done();
        pa_threaded_mainloop_unlock(loop_);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pa_threaded_mainloop_lock(loop_);
    }
    return true;
}

bool PulseContext::waitReady(pa_stream* stream, int timeoutMs) const {
    waitFor(
        [stream] {
            const pa_stream_state_t s = pa_stream_get_state(stream);
            return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
        },
        timeoutMs);
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

} // namespace audio
