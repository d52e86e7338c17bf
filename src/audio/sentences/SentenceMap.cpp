// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/sentences/SentenceMap.h"

#include <algorithm>
#include <limits>

namespace sentences {

// Holds a recording's sentence starts and answers where a position lies and where the previous and
// next keys lead. The constructor sorts the points and keeps them strictly rising from 0, which
// the binary search in indexAt relies on. Both targets go through indexAt, and a default-built
// map, the only empty one, gives 0 for previous and nothing for next.
SentenceMap::SentenceMap(std::vector<qint64> starts, qint64 length, int rate)
    : length_(std::max<qint64>(0, length)), rate_(rate > 0 ? rate : 44100) {
    std::sort(starts.begin(), starts.end());
    starts_.push_back(0);
    for (const qint64 s : starts) {
        if (s <= starts_.back()) continue;
        if (length_ > 0 && s >= length_) break;
        starts_.push_back(s);
    }
}

qint64 SentenceMap::end(int index) const {
    const auto next = std::size_t(index) + 1;
    if (next < starts_.size()) return starts_[next];
    return length_ > 0 ? length_ : std::numeric_limits<qint64>::max();
}

int SentenceMap::indexAt(qint64 position) const {
    if (starts_.empty()) return -1;
    // Finds the first start after the position, so a position exactly on a start belongs to the
    // sentence beginning there.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return after == starts_.begin() ? 0 : int(after - starts_.begin()) - 1;
}

qint64 SentenceMap::previousTarget(qint64 position) const {
    const int i = indexAt(position);
    if (i < 0) return 0;
    const qint64 into = position - start(i);
    if (into > rate_ / 2 || i == 0) return start(i);
    return start(i - 1);
}

std::optional<qint64> SentenceMap::nextTarget(qint64 position) const {
    const int i = indexAt(position);
    if (i < 0 || i + 1 >= count()) return std::nullopt;
    return start(i + 1);
}

} // namespace sentences
