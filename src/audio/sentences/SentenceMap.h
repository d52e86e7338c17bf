// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

namespace sentences {

// The sentences of one recording: where each starts and ends, in samples, and
// where the sentence keys go from a position.
class SentenceMap {
public:
    SentenceMap() = default;
    // `starts` sorted, in samples; `length` the recording's length (0 when
    // not known: the last sentence then never ends). Points at or past the
    // length, and repeated points, are dropped; a map always starts at 0.
    SentenceMap(std::vector<qint64> starts, qint64 length, int rate);

    bool empty() const { return starts_.empty(); }
    int count() const { return int(starts_.size()); }
    qint64 start(int index) const { return starts_[std::size_t(index)]; }
    // The end of a sentence: the next one's start, or the recording's length.
    qint64 end(int index) const;
    // The sentence that holds `position` (-1 when the map is empty).
    int indexAt(qint64 position) const;

    // Previous / replay: more than half a second into a sentence, its start;
    // within its first half second, the previous sentence's start (the first
    // sentence's start for the first).
    qint64 previousTarget(qint64 position) const;
    // Next: the next sentence's start; none in the last sentence.
    std::optional<qint64> nextTarget(qint64 position) const;

private:
    std::vector<qint64> starts_;
    qint64 length_ = 0;
    int rate_ = 44100;
};

} // namespace sentences
