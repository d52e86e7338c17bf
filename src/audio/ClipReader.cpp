// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/ClipReader.h"

#include <algorithm>
#include <cmath>

namespace audio {

// Turns a mono clip into interleaved frames at the output's rate. The constructor fixes the step
// and the frame count that read works through; unusable input leaves the count at 0, so read
// returns 0 at once.
ClipReader::ClipReader(std::shared_ptr<const std::vector<float>> mono, int rate,
                       OutputFormat format)
    : mono_(std::move(mono)), format_(format) {
    if (!mono_ || mono_->empty() || rate <= 0 || format.rate <= 0 || format.channels <= 0) return;
    step_ = double(rate) / format.rate;
    // The last output frame falls on or before the clip's last sample.
    total_ = std::size_t(std::floor(double(mono_->size() - 1) / step_)) + 1;
}

std::size_t ClipReader::read(float* out, std::size_t max) {
    const std::size_t n = std::min(max, total_ - std::min(total_, next_));
    if (n == 0) return 0;
    const std::vector<float>& in = *mono_;
    const auto channels = std::size_t(format_.channels);
    const std::size_t last = in.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        // Computed from the frame index, not summed, so rounding errors don't build up.
        const double at = double(next_ + i) * step_;
        const auto k = std::min(last, std::size_t(at));
        const double frac = at - double(k);
        const float v = k < last ? float(in[k] + (in[k + 1] - in[k]) * frac) : in[last];
        std::fill_n(out + i * channels, channels, v);
    }
    next_ += n;
    return n;
}

} // namespace audio
