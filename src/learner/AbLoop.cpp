// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "learner/AbLoop.h"

#include <utility>

namespace learner {

std::optional<qint64> AbLoop::a() const {
    if (stage_ == Stage::Off) return std::nullopt;
    return a_;
}

std::optional<qint64> AbLoop::b() const {
    if (stage_ != Stage::Looping) return std::nullopt;
    return b_;
}

void AbLoop::press(qint64 position) {
    switch (stage_) {
    case Stage::Off:
        a_ = position;
        stage_ = Stage::AMarked;
        return;
    case Stage::AMarked: {
        // Ordering is done on copies, so a press refused below leaves a_ as it was marked.
        qint64 first = a_;
        qint64 second = position;
        if (second < first) std::swap(first, second);
        // At 44100 a loop needs at least 11025 samples: with A at 50000, a press at 60000 changes
        // nothing.
        if (second - first < rate_ / 4) return;
        a_ = first;
        b_ = second;
        stage_ = Stage::Looping;
        return;
    }
    case Stage::Looping:
        stage_ = Stage::Off;
        return;
    }
}

std::optional<qint64> AbLoop::jumpAt(qint64 position) const {
    // A position beyond b_ jumps as b_ itself does, so that exact sample need not be seen.
    if (stage_ != Stage::Looping || position < b_) return std::nullopt;
    return a_;
}

} // namespace learner
