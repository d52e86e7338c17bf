// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace audio {

// Reads a mono clip held in memory as frames of an output's format: every
// channel gets the same sample, and the rate is converted by linear
// interpolation (plenty for a voice). The clip is shared, never copied.
class ClipReader {
public:
    ClipReader() = default;
    ClipReader(std::shared_ptr<const std::vector<float>> mono, int rate, OutputFormat format);

    // Writes up to `max` frames to `out`; returns how many (0 at the end).
    std::size_t read(float* out, std::size_t max);
    bool done() const { return next_ >= total_; }
    // Frames the whole clip makes at the output's rate.
    std::size_t totalFrames() const { return total_; }

private:
    std::shared_ptr<const std::vector<float>> mono_;
    double step_ = 1.0; // clip samples per output frame
    OutputFormat format_;
    std::size_t total_ = 0;
    std::size_t next_ = 0; // next output frame
};

} // namespace audio
