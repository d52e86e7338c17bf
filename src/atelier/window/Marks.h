// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"

#include <QtGlobal>
#include <vector>

namespace atelier::window {

// The marks of a lesson: where each line starts in the recording, and where
// its voice ends, in milliseconds. Marks keep their order: a mark moves only
// between its neighbours, at least kMinGapMs from each, and inside the
// recording. A line's end never passes the next line's start; a line whose
// end its own mark would overtake moves whole, its length kept. No widget: the
// waveform and the keys call it.
class Marks {
public:
    // The shortest a line can be, which is also the closest two marks come.
    static constexpr qint64 kMinGapMs = 50;
    // How far before a mark "play from the mark" starts.
    static constexpr qint64 kLeadInMs = 1000;

    Marks() = default;
    // From a lesson's lines (in any state: unsorted, overlapping, ends before
    // starts), made orderly. `durationMs` <= 0: the recording's length is
    // unknown, marks are only kept at 0 or later.
    Marks(const std::vector<CueLine>& lines, qint64 durationMs);

    int count() const { return int(starts_.size()); }
    bool empty() const { return starts_.empty(); }
    qint64 durationMs() const { return duration_; }
    qint64 start(int line) const { return starts_[std::size_t(line)]; }
    qint64 end(int line) const { return ends_[std::size_t(line)]; }
    // Where mark `line` may go: its neighbours' places less the gap.
    qint64 lowest(int line) const;
    qint64 highest(int line) const;

    // Moves mark `line` to `ms`, or as near as its neighbours allow; returns
    // where it is. An index out of range changes nothing and returns -1.
    qint64 move(int line, qint64 ms);
    qint64 nudge(int line, qint64 deltaMs);

    // The line being said at `ms`: the last whose mark is at or before it;
    // -1 before the first mark.
    int lineAt(qint64 ms) const;
    // Where "play from the mark" starts: kLeadInMs before it, at 0 at most.
    qint64 playFrom(int line) const;

    // The marks written back into the lesson's lines (same count and order).
    void applyTo(std::vector<CueLine>& lines) const;

private:
    qint64 limit(int line) const; // the end a line may reach
    std::vector<qint64> starts_;
    std::vector<qint64> ends_;
    qint64 duration_ = 0;
};

} // namespace atelier::window
