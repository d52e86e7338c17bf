// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "learner/RepeatPause.h"

#include <algorithm>

namespace learner {

void RepeatPause::setEnabled(bool on) {
    enabled_ = on;
    last_.reset();
}

int RepeatPause::pauseMs(qint64 samples, int rate) {
    if (rate <= 0) rate = 44100;
    const qint64 ms = samples * 1000 / rate * 3 / 2;
    return int(std::clamp<qint64>(ms, 1500, 10 * 60 * 1000));
}

std::optional<int> RepeatPause::onPosition(qint64 position, const sentences::SentenceMap& map,
                                           int rate) {
    const std::optional<qint64> last = last_;
    // The place heard steps back by up to the output's latency when playback
    // pauses and goes on: so short a step keeps the furthest place, so that
    // the end just paused after is not passed, and paused after, again.
    if (last && position < *last && *last - position < std::max(rate, 1) / 4) return std::nullopt;
    last_ = position;
    if (!enabled_ || map.empty() || !last || position <= *last) return std::nullopt;
    const int before = map.indexAt(*last);
    if (map.indexAt(position) <= before) return std::nullopt;
    return pauseMs(map.end(before) - map.start(before), rate);
}

} // namespace learner
