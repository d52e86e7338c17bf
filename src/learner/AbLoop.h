// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <optional>

namespace learner {

// The A-B loop of the `l` key: the first press marks A, the second B, and
// playback goes back from B to A until a third press clears both.
class AbLoop {
public:
    enum class Stage { Off, AMarked, Looping };

    explicit AbLoop(int rate = 44100) : rate_(rate > 0 ? rate : 44100) {}

    Stage stage() const { return stage_; }
    std::optional<qint64> a() const;
    std::optional<qint64> b() const;

    // The key pressed at `position` (samples). B before A swaps them; a B
    // within a quarter of a second of A is no loop, and A stays marked.
    void press(qint64 position);
    void clear() { stage_ = Stage::Off; }

    // Where playback goes when it has reached `position`: back to A once B
    // is reached; nothing otherwise.
    std::optional<qint64> jumpAt(qint64 position) const;

private:
    int rate_;
    Stage stage_ = Stage::Off;
    qint64 a_ = 0;
    qint64 b_ = 0;
};

} // namespace learner
