// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <span>
#include <vector>

namespace atelier::window {

// A recording summed up for drawing: the lowest and highest sample of each
// block of kBlockMs, so that a waveform of any zoom draws in time
// proportional to its width, not to the recording. Made on a worker thread,
// then read only.
class Peaks {
public:
    static constexpr int kBlockMs = 10;
    struct Range {
        float low = 0;
        float high = 0;
    };

    Peaks() = default;
    Peaks(std::span<const float> samples, int rate);

    qint64 durationMs() const { return duration_; }
    bool empty() const { return blocks_.empty(); }
    // The lowest and highest sample between the two times (at least the
    // block holding `fromMs`); zero outside the recording.
    Range over(qint64 fromMs, qint64 toMs) const;

private:
    std::vector<Range> blocks_;
    qint64 duration_ = 0;
};

} // namespace atelier::window
