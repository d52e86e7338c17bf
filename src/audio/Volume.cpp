// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Volume.h"

#include <algorithm>

namespace audio {

// Cubed so that the gain falls faster than the level: 100 gives 1, 50 gives 0.125, 0 gives
// silence. Levels out of range are clamped.
float levelGain(int level) {
    const float x = static_cast<float>(std::clamp(level, 0, 100)) / 100.0f;
    return x * x * x;
}

Gains gainsFor(int balance, int pcmLevel, int masterLevel) {
    const float g = levelGain(pcmLevel) * levelGain(masterLevel);
    const int b = std::clamp(balance, 0, 100);
    // The side turned away from fades linearly while the other stays full: balance 75 gives left
    // 25 / 50 = 0.5 and right 1, and 50 leaves both at 1.
    const float left = b <= 50 ? 1.0f : static_cast<float>(100 - b) / 50.0f;
    const float right = b >= 50 ? 1.0f : static_cast<float>(b) / 50.0f;
    return {g * left, g * right};
}

void applyGains(float* samples, std::size_t frames, int channels, Gains gains) {
    // Full gain on both sides changes nothing, so the samples are not touched.
    if (gains.left == 1.0f && gains.right == 1.0f) return;
    if (channels == 2) {
        for (std::size_t i = 0; i < frames; ++i) {
            samples[2 * i] *= gains.left;
            samples[2 * i + 1] *= gains.right;
        }
        return;
    }
    const std::size_t n = frames * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] *= gains.left;
}

} // namespace audio
