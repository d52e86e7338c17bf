// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/PulseOutput.h"

#include "audio/DeviceClock.h"

#include <algorithm>
#include <pulse/pulseaudio.h>

namespace audio {
namespace {

pa_cvolume volumeFor(float left, float right, int channels) {
    pa_cvolume v;
    pa_cvolume_init(&v);
    v.channels = static_cast<std::uint8_t>(channels);
    for (int c = 0; c < channels; ++c)
        v.values[c] = pa_sw_volume_from_linear(c == 1 ? double(right) : double(left));
    return v;
}

} // namespace

PulseOutput::PulseOutput(PulseBuffer buffer) : buffer_(buffer) {}

PulseOutput::~PulseOutput() {
    close();
}

void PulseOutput::onStreamState(pa_stream* stream, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_stream_state_t s = pa_stream_get_state(stream);
    if (s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED) out->failed_ = true;
    pa_threaded_mainloop_signal(out->context_.loop(), 0);
}

void PulseOutput::onUnderflow(pa_stream*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    out->underflowSeen_ = true;
    out->underflowNs_ = nowNs();
}

bool PulseOutput::connect(int timeoutMs) {
    return context_.connect(timeoutMs);
}

std::string PulseOutput::serverName() const {
    return context_.serverName();
}

bool PulseOutput::gone() const {
    return failed_ || context_.failed();
}

bool PulseOutput::open(const OutputFormat& format) {
    close();
    bool ready = false;
    {
        PulseLock lock(context_.loop());
        ready = context_.ready();
    }
    // The server may have gone and come back since: connect again.
    if (!ready && !connect()) return false;

    format_ = format;
    frameBytes_ = sizeof(float) * std::size_t(format.channels);
    pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, std::uint32_t(format.rate),
                                static_cast<std::uint8_t>(format.channels)};
    pa_channel_map map;
    pa_channel_map_init_auto(&map, sampleFormat.channels, PA_CHANNEL_MAP_DEFAULT);

    PulseLock lock(context_.loop());
    failed_ = false;
    stream_ = pa_stream_new(context_.get(), "Vellacor", &sampleFormat, &map);
    if (!stream_) return false;
    pa_stream_set_state_callback(stream_, &PulseOutput::onStreamState, this);
    pa_stream_set_underflow_callback(stream_, &PulseOutput::onUnderflow, this);

    pa_buffer_attr want;
    want.maxlength = std::uint32_t(-1);
    want.tlength =
        std::uint32_t(pa_usec_to_bytes(pa_usec_t(buffer_.targetMs) * 1000, &sampleFormat));
    want.prebuf = std::uint32_t(pa_usec_to_bytes(pa_usec_t(buffer_.startMs) * 1000, &sampleFormat));
    want.minreq = std::uint32_t(-1);
    want.fragsize = std::uint32_t(-1);
    // No latency adjustment: the server would trim the target to what the
    // device runs at, and the depth is the point.
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING |
                                         PA_STREAM_AUTO_TIMING_UPDATE);
    const pa_cvolume volume = volumeFor(gainLeft_, gainRight_, format.channels);
    if (pa_stream_connect_playback(stream_, nullptr, &want, flags, &volume, nullptr) < 0 ||
        !context_.waitReady(stream_, 3000)) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
        return false;
    }
    const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_);
    targetFrames_ = attr ? attr->tlength / frameBytes_ : 0;
    paused_ = true;
    startWanted_ = true;
    rebase(0);
    flushed_ = true; // empty: the whole buffer is free
    underflowNs_ = 0;
    return true;
}

void PulseOutput::close() {
    if (!stream_) return;
    {
        PulseLock lock(context_.loop());
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    // A context that failed is made again by the next open().
    if (gone()) context_.disconnect();
    paused_ = true;
}

// With the loop's lock held: frames the server asked for. Right after a
// flush its request is still on the way, though the whole buffer is free.
std::size_t PulseOutput::room() const {
    const std::size_t bytes = pa_stream_writable_size(stream_);
    const std::size_t asked = bytes == std::size_t(-1) ? 0 : bytes / frameBytes_;
    const std::size_t freed = flushed_ && written_ < targetFrames_ ? targetFrames_ - written_ : 0;
    return std::max(asked, freed);
}

std::size_t PulseOutput::writable() const {
    if (!stream_) return 0;
    PulseLock lock(context_.loop());
    return room();
}

std::size_t PulseOutput::write(const float* samples, std::size_t frames) {
    if (!stream_ || frames == 0) return 0;
    PulseLock lock(context_.loop());
    frames = std::min(frames, room());
    if (frames == 0) return 0;
    if (pa_stream_write(stream_, samples, frames * frameBytes_, nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return 0;
    written_ += frames;
    // Right after a gesture, and after the server ran dry, the server would
    // wait for its start threshold: the sound starts now instead, so that a
    // short clip or a title's last frames are never held back.
    if (!paused_ && (startWanted_ || underflowSeen_.exchange(false))) trigger();
    return frames;
}

// With the loop's lock held: the server starts playing now, and says soon
// where it is (its last report is from before).
void PulseOutput::trigger() {
    forgetOperation(pa_stream_trigger(stream_, nullptr, nullptr));
    forgetOperation(pa_stream_update_timing_info(stream_, nullptr, nullptr));
    startWanted_ = false;
}

// Frames written but not heard. The server's own figure (its latency, which
// covers its queue and the device's delay) while it plays, kept within what
// can be true: no more than was there at the last gesture plus what was
// written since, no less than that less the time gone by. Its figure is stale
// for a moment after each gesture; paused, nothing moves.
std::size_t PulseOutput::pending() const {
    if (!stream_) return 0;
    PulseLock lock(context_.loop());
    return pendingLocked();
}

std::size_t PulseOutput::pendingLocked() const {
    const std::size_t most = base_ + written_;
    if (paused_) return most;
    // The server went away: nothing was heard since its last figure.
    if (gone()) return std::min(most, lastPending_);
    const auto elapsed =
        std::size_t(std::max<std::int64_t>(0, nowNs() - baseNs_) * format_.rate / 1000000000);
    const std::size_t least = most > elapsed ? most - elapsed : 0;
    std::size_t frames = most;
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &usec, &negative) == 0)
        frames = negative ? 0 : std::size_t(usec * pa_usec_t(format_.rate) / 1000000);
    // Ran dry after the last frame written: what is left is the device's
    // delay, heard away from the moment it ran dry (the server's figure stops
    // moving once nothing is queued).
    const pa_timing_info* t = pa_stream_get_timing_info(stream_);
    const std::int64_t dryAt = pa_stream_get_underflow_index(stream_);
    const std::int64_t dryNs = underflowNs_.load();
    if (t && !t->write_index_corrupt && dryAt >= 0 && dryAt >= t->write_index && dryNs != 0) {
        const std::int64_t device = std::int64_t(t->sink_usec) * 1000;
        const std::int64_t left = std::max<std::int64_t>(0, device - (nowNs() - dryNs));
        frames = std::min(frames, std::size_t(left * format_.rate / 1000000000));
    }
    lastPending_ = std::clamp(frames, least, most);
    return lastPending_;
}

// With the loop's lock held: what is pending now becomes the base the next
// figures are checked against.
void PulseOutput::rebase(std::size_t frames) {
    base_ = frames;
    written_ = 0;
    baseNs_ = nowNs();
    lastPending_ = frames;
}

void PulseOutput::setPaused(bool paused) {
    if (!stream_ || paused_ == paused) return;
    PulseLock lock(context_.loop());
    rebase(pendingLocked());
    flushed_ = false;
    paused_ = paused;
    forgetOperation(pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr));
    if (!paused) trigger();
}

void PulseOutput::flush() {
    if (!stream_) return;
    PulseLock lock(context_.loop());
    forgetOperation(pa_stream_flush(stream_, nullptr, nullptr));
    rebase(0);
    flushed_ = true;
    underflowNs_ = 0;
    startWanted_ = true;
}

void PulseOutput::setGain(float left, float right) {
    if (left == gainLeft_ && right == gainRight_) return;
    gainLeft_ = left;
    gainRight_ = right;
    if (!stream_) return;
    PulseLock lock(context_.loop());
    applyGain();
}

// With the loop's lock held.
void PulseOutput::applyGain() {
    const pa_cvolume volume = volumeFor(gainLeft_, gainRight_, format_.channels);
    forgetOperation(pa_context_set_sink_input_volume(context_.get(), pa_stream_get_index(stream_),
                                                     &volume, nullptr, nullptr));
}

bool PulseOutput::lost() const {
    if (!stream_) return false;
    return gone();
}

} // namespace audio
