// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/Marks.h"

#include <algorithm>
#include <limits>

namespace atelier::window {
namespace {
// Keeps a lesson's line starts and ends in two parallel arrays, one entry per line. The
// constructor puts whatever lines it is given in order; after that move() makes the changes,
// clamped between lowest() and highest(), so starts_ stays sorted for the binary search in
// lineAt(). applyTo() carries the result back into the lesson's lines. kNoLimit is a quarter of
// the type's maximum, which leaves room to add a gap without overflow.
constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max() / 4;
}

Marks::Marks(const std::vector<CueLine>& lines, qint64 durationMs)
    : duration_(std::max<qint64>(0, durationMs)) {
    const int n = int(lines.size());
    starts_.resize(lines.size());
    ends_.resize(lines.size());
    // Starts in order, each at least the gap after the one before; the last
    // ones pushed back inside the recording when it is too short for them.
    qint64 at = 0;
    for (int i = 0; i < n; ++i) {
        at = std::max(i == 0 ? 0 : at + kMinGapMs, lines[std::size_t(i)].startMs);
        starts_[std::size_t(i)] = at;
    }
    // With starts 0, 20 and 500 in a 520 ms recording, the pass above gives 0, 50, 500 and this
    // one pulls the last back to 470.
    if (duration_ > 0) {
        qint64 top = duration_ - kMinGapMs;
        for (int i = n - 1; i >= 0; --i, top -= kMinGapMs)
            starts_[std::size_t(i)] = std::max<qint64>(0, std::min(starts_[std::size_t(i)], top));
    }
    for (int i = 0; i < n; ++i) {
        const qint64 s = starts_[std::size_t(i)];
        qint64 e = lines[std::size_t(i)].endMs;
        // An end before its start, or too close to it, goes to the next mark or the recording's
        // end; with neither known, the line gets the minimum length.
        if (e < s + kMinGapMs) e = limit(i) < kNoLimit ? limit(i) : s + kMinGapMs;
        ends_[std::size_t(i)] = std::min(e, limit(i));
    }
}

qint64 Marks::limit(int line) const {
    if (line + 1 < count()) return start(line + 1);
    return duration_ > 0 ? duration_ : kNoLimit;
}

qint64 Marks::lowest(int line) const {
    return line > 0 ? start(line - 1) + kMinGapMs : 0;
}

qint64 Marks::highest(int line) const {
    if (line + 1 < count()) return start(line + 1) - kMinGapMs;
    return duration_ > 0 ? std::max<qint64>(lowest(line), duration_ - kMinGapMs) : kNoLimit;
}

qint64 Marks::move(int line, qint64 ms) {
    if (line < 0 || line >= count()) return -1;
    const auto i = std::size_t(line);
    const qint64 oldStart = starts_[i];
    const qint64 length = ends_[i] - oldStart;
    const qint64 to = std::clamp(ms, lowest(line), highest(line));
    starts_[i] = to;
    // A mark moved left over the previous line's voice cuts that line's end; moved right, it
    // leaves that end alone.
    if (line > 0) ends_[i - 1] = std::min(ends_[i - 1], to);
    // Overtaken by its own mark, the line's end goes with it.
    if (ends_[i] < to + kMinGapMs) ends_[i] = std::min(to + length, limit(line));
    return to;
}

qint64 Marks::nudge(int line, qint64 deltaMs) {
    // Checked here too, since start() reads the array before move() could refuse the index.
    if (line < 0 || line >= count()) return -1;
    return move(line, start(line) + deltaMs);
}

int Marks::lineAt(qint64 ms) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), ms);
    return int(after - starts_.begin()) - 1;
}

qint64 Marks::playFrom(int line) const {
    if (line < 0 || line >= count()) return 0;
    return std::max<qint64>(0, start(line) - kLeadInMs);
}

void Marks::applyTo(std::vector<CueLine>& lines) const {
    const std::size_t n = std::min(lines.size(), starts_.size());
    for (std::size_t i = 0; i < n; ++i) {
        lines[i].startMs = starts_[i];
        lines[i].endMs = ends_[i];
    }
}

} // namespace atelier::window
