// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/sentences/SentenceMap.h"

#include <QtGlobal>
#include <optional>

namespace learner {

// "Pause after each sentence" (the `a` key): at the end of each sentence
// playback pauses for 1.5 times the sentence's length, at least 1.5 s, for
// the pupil to say it aloud, then goes on.
class RepeatPause {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // The pause after a sentence of `samples` samples at `rate`, in ms.
    static int pauseMs(qint64 samples, int rate);

    // Each position heard while playing on. When a sentence ended since the
    // last one, the pause to make now, in ms; otherwise nothing.
    std::optional<int> onPosition(qint64 position, const sentences::SentenceMap& map, int rate);
    // After a seek, a new title, a stop or a pause made: the next position
    // starts afresh (a jump is no sentence played to its end).
    void restart() { last_.reset(); }

private:
    bool enabled_ = false;
    std::optional<qint64> last_;
};

} // namespace learner
