// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/SdlAudio.h"

#include <SDL.h>

namespace audio {

std::mutex& sdlAudioMutex() {
    // Built on the first call, which C++ guards against two threads arriving together.
    static std::mutex m;
    return m;
}

bool startSdlAudio() {
    // Set before the start, since audio also brings up SDL's events, which would otherwise catch
    // SIGINT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vellacor");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void stopSdlAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace audio
