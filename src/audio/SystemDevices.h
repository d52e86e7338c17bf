// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"
#include "audio/CaptureSource.h"

#include <memory>

namespace audio {

// The devices the program plays and records through, each chosen once when
// its thread starts: a PulseAudio server (PipeWire's included) when one
// answers, else SDL2 (plain ALSA). SDL_AUDIODRIVER naming another driver
// than PulseAudio chooses SDL2. Each says on stderr which one runs.
std::unique_ptr<AudioOutput> makeSystemOutput();
std::unique_ptr<CaptureSource> makeSystemCapture();

} // namespace audio
