// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/Peaks.h"

#include <algorithm>

namespace atelier::window {

// Reduces samples to one low and high pair per block, which over() then merges for any span of
// time. A block holds at least one sample, since below 100 Hz the division gives 0 and the loop
// would not advance.
Peaks::Peaks(std::span<const float> samples, int rate) {
    if (rate <= 0 || samples.empty()) return;
    duration_ = qint64(samples.size()) * 1000 / rate;
    const std::size_t block = std::max<std::size_t>(1, std::size_t(rate) * kBlockMs / 1000);
    blocks_.reserve(samples.size() / block + 1);
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const auto part = samples.subspan(at, std::min(block, samples.size() - at));
        const auto [low, high] = std::minmax_element(part.begin(), part.end());
        blocks_.push_back({*low, *high});
    }
}

Peaks::Range Peaks::over(qint64 fromMs, qint64 toMs) const {
    const qint64 n = qint64(blocks_.size());
    const qint64 first = std::max<qint64>(0, fromMs / kBlockMs);
    // The end is rounded up: 25 to 31 ms reads blocks 2 and 3.
    const qint64 last = std::min(n, std::max(first + 1, (toMs + kBlockMs - 1) / kBlockMs));
    if (fromMs < 0 && toMs <= 0) return {};
    // Starts inverted, so that a span touching no block is recognised below and gives zeros.
    Range r{1.0f, -1.0f};
    for (qint64 b = first; b < last; ++b) {
        r.low = std::min(r.low, blocks_[std::size_t(b)].low);
        r.high = std::max(r.high, blocks_[std::size_t(b)].high);
    }
    return r.low > r.high ? Range{} : r;
}

} // namespace atelier::window
