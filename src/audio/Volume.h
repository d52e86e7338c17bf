// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace audio {

struct Gains {
    float left = 1.0f;
    float right = 1.0f;
    bool operator==(const Gains&) const = default;
};

// Linear gain of a level 0..100 on a perceptual (cubic) curve: 100 is unity,
// 50 about -18 dB, 0 silence.
float levelGain(int level);

// Gains of both channels for the component's three levels (balance 50 is
// centred; below it the right channel is attenuated, above it the left).
Gains gainsFor(int balance, int pcmLevel, int masterLevel);

// Multiplies interleaved stereo (or mono, left gain) frames in place.
void applyGains(float* samples, std::size_t frames, int channels, Gains gains);

} // namespace audio
