// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SdlOutput.h"

#include "audio/DeviceClock.h"
#include "audio/SdlAudio.h"
#include "audio/Volume.h"
#include "threads/ShortSlice.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace audio {
namespace {

// A device thread that has not called back for this long while playing has stalled.
constexpr std::int64_t kStallNs = 2'000'000'000;

} // namespace

SdlOutput::SdlOutput(double bufferSeconds) : bufferSeconds_(bufferSeconds) {}

SdlOutput::~SdlOutput() {
    close();
    stopSubsystem();
    // The output goes with the player thread, which SDL did not create: free
    // what SDL keeps for this thread (its error buffer) before the thread ends.
    SDL_TLSCleanup();
}

bool SdlOutput::startSubsystem() {
    if (subsystem_) return true;
    std::lock_guard lock(sdlAudioMutex());
    subsystem_ = startSdlAudio();
    return subsystem_;
}

void SdlOutput::stopSubsystem() {
    if (!subsystem_) return;
    std::lock_guard lock(sdlAudioMutex());
    stopSdlAudio();
    subsystem_ = false;
}

void SdlOutput::prepare() {
    if (!startSubsystem()) restartSubsystem_ = true;
    // prepare() runs on the player thread, which decodes ahead of the device:
    // ask for the priority SDL gives time-sensitive threads (granted where the
    // system allows it, e.g. through the desktop's real-time kit; ignored
    // otherwise), so that busy programs do not starve the ring.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
}

bool SdlOutput::open(const OutputFormat& format) {
    close();
    if (restartSubsystem_) {
        stopSubsystem();
        restartSubsystem_ = false;
    }
    if (!startSubsystem()) {
        restartSubsystem_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(format.channels);
    // About 20 ms a period (1024 frames at 44.1 or 48 kHz). The sound server
    // keeps about one period queued, silence included while paused, so the
    // period is what a resume, a seek or a new title waits before it is
    // heard. The device thread only copies from the ring, which holds a
    // quarter of a second decoded ahead: with both cores busy at the same
    // priority even 512 frames played without a gap, 256 did not.
    Uint16 samples = 256;
    while (samples < format.rate / 50)
        samples = static_cast<Uint16>(samples * 2);
    want.samples = samples;
    want.callback = &SdlOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    {
        std::lock_guard lock(sdlAudioMutex());
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_ == 0) {
        restartSubsystem_ = true;
        return false;
    }
    format_ = format;
    latencyFrames_ = 2 * std::size_t(have.samples);
    // The device thread is paused and calls back with silence only; the ring
    // is not read until setPaused(false).
    ring_.reset(std::max<std::size_t>(std::size_t(bufferSeconds_ * format.rate), 2 * have.samples),
                format.channels);
    paused_ = true;
    lastCallbackNs_ = lastDataNs_ = 0;
    return true;
}

void SdlOutput::close() {
    if (device_ == 0) return;
    if (lost()) restartSubsystem_ = true;
    {
        std::lock_guard lock(sdlAudioMutex());
        SDL_CloseAudioDevice(device_); // joins the device thread
    }
    device_ = 0;
    ring_.flush();
    paused_ = true;
}

std::size_t SdlOutput::writable() const {
    if (device_ == 0) return 0;
    return ring_.space();
}

std::size_t SdlOutput::write(const float* samples, std::size_t frames) {
    if (device_ == 0) return 0;
    return ring_.write(samples, frames);
}

std::size_t SdlOutput::pending() const {
    if (device_ == 0) return 0;
    const std::size_t queued = ring_.queued();
    const bool paused = paused_;
    // What the device took is heard within its latency; it drains once starved.
    const std::int64_t last = lastDataNs_.load();
    if (last == 0) return queued;
    const std::int64_t since = paused ? 0 : nowNs() - last;
    const auto drained = std::size_t(std::max<std::int64_t>(0, since) * format_.rate / 1000000000);
    return queued + (drained >= latencyFrames_ ? 0 : latencyFrames_ - drained);
}

void SdlOutput::setPaused(bool paused) {
    if (device_ == 0) return;
    if (paused_ == paused) return;
    paused_ = paused;
    resumedNs_ = nowNs();
    if (!paused && lastDataNs_.load() != 0) lastDataNs_ = nowNs();
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlOutput::flush() {
    if (device_ == 0) return;
    ring_.flush();
    lastDataNs_ = 0;
}

void SdlOutput::setGain(float left, float right) {
    gainLeft_.store(left);
    gainRight_.store(right);
}

bool SdlOutput::lost() const {
    if (device_ == 0) return false;
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) return true;
    if (paused_) return false;
    const std::int64_t resumed = resumedNs_;
    const std::int64_t now = nowNs();
    const std::int64_t last = std::max(lastCallbackNs_.load(), resumed);
    return now - last > kStallNs;
}

void SdlOutput::callback(void* self, std::uint8_t* stream, int len) {
    auto* out = static_cast<SdlOutput*>(self);
    // SDL's device thread feeds the device: short turns, asked once per thread.
    static thread_local const bool shortTurns =
        threads::requestShortSlice(threads::kResponsiveSlice);
    (void)shortTurns;
    const auto frames = std::size_t(len) / (sizeof(float) * std::size_t(out->format_.channels));
    out->render(reinterpret_cast<float*>(stream), frames);
}

void SdlOutput::render(float* out, std::size_t frames) {
    const auto ch = std::size_t(format_.channels);
    const std::int64_t now = nowNs();
    lastCallbackNs_ = now;
    const std::size_t n = ring_.read(out, frames);
    applyGains(out, n, format_.channels, Gains{gainLeft_.load(), gainRight_.load()});
    std::memset(out + n * ch, 0, (frames - n) * ch * sizeof(float));
    if (n > 0) lastDataNs_ = now;
}

} // namespace audio
