/*
 * Picks the playback device and reports the choice on stderr. The environment is tested first, so
 * naming another SDL driver skips the PulseAudio attempt; otherwise a PulseAudio output is handed
 * over only once connected, and SDL2 takes its place when that fails.
 */
#include "audio/SystemOutput.h"

#include "audio/PulseOutput.h"
#include "audio/SdlOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace audio {
namespace {

bool sdlDriverChosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Unset and empty both count as no choice.
    if (!driver || !*driver) return false;
    return std::strcmp(driver, "pulseaudio") != 0 && std::strcmp(driver, "pulse") != 0;
}

} // namespace

std::unique_ptr<AudioOutput> makeSystemOutput() {
    if (!sdlDriverChosen()) {
        auto pulse = std::make_unique<PulseOutput>();
        if (pulse->connect()) {
            std::fprintf(stderr, "vellacor : son par %s\n", pulse->serverName().c_str());
            return pulse;
        }
        std::fputs("vellacor : son par SDL2 (aucun serveur PulseAudio ne répond)\n", stderr);
    } else {
        std::fprintf(stderr, "vellacor : son par SDL2 (pilote %s)\n",
                     std::getenv("SDL_AUDIODRIVER"));
    }
    return std::make_unique<SdlOutput>();
}

} // namespace audio
