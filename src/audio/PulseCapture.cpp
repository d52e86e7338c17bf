// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/PulseCapture.h"

#include "audio/DeviceClock.h"

#include <algorithm>
#include <pulse/pulseaudio.h>

namespace audio {
namespace {

// A started stream that has delivered nothing for this long has stalled.
constexpr std::int64_t kStallNs = 3'000'000'000;
// The server delivers about this often while recording.
constexpr pa_usec_t kBlockUsec = 10'000;
// How long a question to the server may keep the recorder's thread.
constexpr int kAnswerMs = 1000;

} // namespace

PulseCapture::~PulseCapture() {
    close();
}

bool PulseCapture::connect(int timeoutMs) {
    microphones_ = -1;
    if (!context_.connect(timeoutMs)) return false;
    PulseLock lock(context_.loop());
    pa_context* c = context_.get();
    // Any source added, removed or changed: count the microphones again.
    pa_context_set_subscribe_callback(
        c,
        [](pa_context*, pa_subscription_event_type_t, std::uint32_t, void* self) {
            static_cast<PulseCapture*>(self)->countMicrophones();
        },
        this);
    forgetOperation(pa_context_subscribe(c, PA_SUBSCRIPTION_MASK_SOURCE, nullptr, nullptr));
    countMicrophones();
    return true;
}

// On the loop's thread, or with its lock held: asks the server for its
// sources; the answer sets microphones_ once the whole list came.
void PulseCapture::countMicrophones() {
    forgetOperation(pa_context_get_source_info_list(
        context_.get(),
        [](pa_context*, const pa_source_info* info, int eol, void* self) {
            auto* capture = static_cast<PulseCapture*>(self);
            if (eol) {
                capture->microphones_ = eol > 0 ? capture->counting_ : 0;
                capture->counting_ = 0;
                pa_threaded_mainloop_signal(capture->context_.loop(), 0);
                return;
            }
            // The monitor of an output hears the station, not the pupil.
            if (info->monitor_of_sink == PA_INVALID_INDEX) ++capture->counting_;
        },
        this));
}

// With the connection gone (the server restarted), connects again.
bool PulseCapture::ensureConnected() {
    bool ready = false;
    {
        PulseLock lock(context_.loop());
        ready = context_.ready() && !context_.failed();
    }
    return ready || connect(kAnswerMs);
}

bool PulseCapture::available() {
    if (stream_) return !lost();
    if (!ensureConnected()) return false;
    PulseLock lock(context_.loop());
    context_.waitFor([this] { return microphones_.load() >= 0; }, kAnswerMs);
    return microphones_.load() > 0;
}

int PulseCapture::open(Sink sink) {
    close();
    if (!available()) return 0;
    PulseLock lock(context_.loop());
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, 48000, 1};
    stream_ = pa_stream_new(context_.get(), "Vellacor (micro)", &sampleFormat, nullptr);
    if (!stream_) return 0;
    failed_ = false;
    overruns_ = 0;
    lastBlockNs_ = 0;
    started_ = false;
    sink_ = std::move(sink); // before the loop's thread may call it
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream* s, void* self) {
            auto* capture = static_cast<PulseCapture*>(self);
            const pa_stream_state_t state = pa_stream_get_state(s);
            if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) capture->failed_ = true;
            pa_threaded_mainloop_signal(capture->context_.loop(), 0);
        },
        this);
    pa_stream_set_read_callback(
        stream_,
        [](pa_stream*, std::size_t, void* self) { static_cast<PulseCapture*>(self)->read(); },
        this);
    pa_stream_set_overflow_callback(
        stream_, [](pa_stream*, void* self) { ++static_cast<PulseCapture*>(self)->overruns_; },
        this);

    pa_buffer_attr want;
    want.maxlength = std::uint32_t(-1); // as much as the server keeps
    want.fragsize = std::uint32_t(pa_usec_to_bytes(kBlockUsec, &sampleFormat));
    want.tlength = want.prebuf = want.minreq = std::uint32_t(-1);
    // The source's own rate: no resampling of the voice.
    const auto flags =
        pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_FIX_RATE);
    const bool ready = pa_stream_connect_record(stream_, nullptr, &want, flags) == 0 &&
                       context_.waitReady(stream_, 3000);
    const pa_sample_spec* got = ready ? pa_stream_get_sample_spec(stream_) : nullptr;
    if (!got || got->rate == 0) {
        dropStream();
        return 0;
    }
    return int(got->rate);
}

void PulseCapture::start() {
    if (!stream_ || started_) return;
    PulseLock lock(context_.loop());
    started_ = true;
    startedNs_ = nowNs();
    forgetOperation(pa_stream_cork(stream_, 0, nullptr, nullptr));
}

void PulseCapture::close() {
    if (!stream_) return;
    {
        PulseLock lock(context_.loop());
        dropStream();
    }
    // A connection that failed is made again by the next question.
    if (context_.failed()) context_.disconnect();
}

// With the loop's lock held: the stream and its sink go; no callback of it
// comes after.
void PulseCapture::dropStream() {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_set_overflow_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    sink_ = nullptr;
    started_ = false;
    failed_ = false;
}

bool PulseCapture::lost() const {
    if (!stream_) return false;
    // The microphone taken away: the server moves the stream to what is left
    // (the monitor of an output at best), which does not hear the pupil.
    if (failed_ || context_.failed() || microphones_.load() == 0) return true;
    if (!started_) return false;
    const std::int64_t last = std::max(lastBlockNs_.load(), startedNs_);
    return nowNs() - last > kStallNs;
}

// On the loop's thread: hands every block the server holds to the sink.
void PulseCapture::read() {
    static constexpr float kSilence[256] = {};
    for (;;) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) return;
        const std::size_t count = bytes / sizeof(float);
        if (sink_ && data) {
            sink_(static_cast<const float*>(data), count);
        } else if (sink_) {
            // A hole the server could not fill: silence keeps the time right.
            for (std::size_t done = 0; done < count;) {
                const std::size_t n = std::min(count - done, std::size(kSilence));
                sink_(kSilence, n);
                done += n;
            }
        }
        lastBlockNs_ = nowNs();
        pa_stream_drop(stream_);
    }
}

} // namespace audio
