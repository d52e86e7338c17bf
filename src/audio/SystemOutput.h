#pragma once

#include "audio/AudioOutput.h"

#include <memory>

namespace audio {

// The output the program plays through, chosen once when the player thread
// starts: a PulseAudio server (PipeWire's included) when one answers, else
// SDL2 (plain ALSA). SDL_AUDIODRIVER naming another driver than PulseAudio
// chooses SDL2. Says on stderr which one runs.
std::unique_ptr<AudioOutput> makeSystemOutput();

} // namespace audio
