// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SystemDevices.h"

#include "audio/PulseCapture.h"
#include "audio/PulseOutput.h"
#include "audio/SdlCapture.h"
#include "audio/SdlOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace audio {
namespace {

bool sdlDriverChosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || !*driver) return false;
    return std::strcmp(driver, "pulseaudio") != 0 && std::strcmp(driver, "pulse") != 0;
}

// The PulseAudio device when a server answers, else SDL2's; `what` names the
// device in the line on stderr ("son", "micro").
template <typename Pulse, typename Sdl, typename Base>
std::unique_ptr<Base> choose(const char* what) {
    if (sdlDriverChosen()) {
        std::fprintf(stderr, "vellacor : %s par SDL2 (pilote %s)\n", what,
                     std::getenv("SDL_AUDIODRIVER"));
        return std::make_unique<Sdl>();
    }
    auto pulse = std::make_unique<Pulse>();
    if (pulse->connect()) {
        std::fprintf(stderr, "vellacor : %s par %s\n", what, pulse->serverName().c_str());
        return pulse;
    }
    std::fprintf(stderr, "vellacor : %s par SDL2 (aucun serveur PulseAudio ne répond)\n", what);
    return std::make_unique<Sdl>();
}

} // namespace

std::unique_ptr<AudioOutput> makeSystemOutput() {
    return choose<PulseOutput, SdlOutput, AudioOutput>("son");
}

std::unique_ptr<CaptureSource> makeSystemCapture() {
    return choose<PulseCapture, SdlCapture, CaptureSource>("micro");
}

} // namespace audio
