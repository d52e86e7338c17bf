// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SdlCapture.h"

#include "audio/DeviceClock.h"
#include "audio/SdlAudio.h"
#include "threads/ShortSlice.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>

namespace audio {
namespace {

// A started device that has not called back for this long has stalled. Some
// sources deliver in bursts of up to two seconds (PulseAudio's test tone).
constexpr std::int64_t kStallNs = 3'000'000'000;

} // namespace

SdlCapture::~SdlCapture() {
    close();
    // The recorder's thread is not SDL's: free what SDL keeps for it.
    SDL_TLSCleanup();
}

bool SdlCapture::available() {
    std::lock_guard lock(sdlAudioMutex());
    if (!startSdlAudio()) return false;
    // SDL keeps the list up to date while the subsystem runs (the output
    // holds it): counting is then cheap. -1: the system cannot list its
    // devices, and only opening one tells.
    const int count = SDL_GetNumAudioDevices(1);
    stopSdlAudio();
    return count != 0;
}

int SdlCapture::open(Sink sink) {
    close();
    std::lock_guard lock(sdlAudioMutex());
    if (!startSdlAudio()) return 0;
    // SDL opens the default source even when the only one is the monitor of
    // an output, which it does not list: no listed device, no microphone.
    if (SDL_GetNumAudioDevices(1) == 0) {
        stopSdlAudio();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512; // about 10 ms a block: the level meter and a stop see it soon
    want.callback = &SdlCapture::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    sink_ = std::move(sink); // before SDL's device thread starts
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0 || have.freq <= 0) {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
        sink_ = nullptr;
        stopSdlAudio();
        return 0;
    }
    started_ = false;
    lastCallbackNs_ = 0;
    return have.freq;
}

void SdlCapture::start() {
    if (device_ == 0 || started_) return;
    started_ = true;
    startedNs_ = nowNs();
    SDL_PauseAudioDevice(device_, 0);
}

void SdlCapture::close() {
    if (device_ == 0) return;
    std::lock_guard lock(sdlAudioMutex());
    SDL_CloseAudioDevice(device_); // joins the device thread
    device_ = 0;
    started_ = false;
    sink_ = nullptr;
    stopSdlAudio();
}

bool SdlCapture::lost() const {
    if (device_ == 0) return false;
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) return true;
    // The default source taken away: the sound server moves the stream to
    // what is left, the monitor of an output, which SDL does not list. With
    // no listed source there is no microphone, whatever the stream hears.
    if (SDL_GetNumAudioDevices(1) == 0) return true;
    if (!started_) return false;
    const std::int64_t last = std::max(lastCallbackNs_.load(), startedNs_);
    return nowNs() - last > kStallNs;
}

void SdlCapture::callback(void* self, std::uint8_t* stream, int len) {
    auto* capture = static_cast<SdlCapture*>(self);
    static thread_local const bool shortTurns =
        threads::requestShortSlice(threads::kResponsiveSlice);
    (void)shortTurns;
    capture->lastCallbackNs_ = nowNs();
    capture->sink_(reinterpret_cast<const float*>(stream), std::size_t(len) / sizeof(float));
}

} // namespace audio
