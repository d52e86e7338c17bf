// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "learner/Speed.h"

#include <algorithm>

namespace learner {

int slower(int percent) {
    // Before the clamp, 90 is on a step and gives 80; 95 loses only its remainder and gives 90.
    const int down =
        percent % kSpeedStep == 0 ? percent - kSpeedStep : percent - percent % kSpeedStep;
    return std::clamp(down, audio::kSlowestPercent, audio::kFastestPercent);
}

int faster(int percent) {
    // On a step the remainder is 0: 100 gives 110, while 95 gives 100.
    const int up = percent + kSpeedStep - percent % kSpeedStep;
    return std::clamp(up, audio::kSlowestPercent, audio::kFastestPercent);
}

QString speedLabel(int percent) {
    return QString::number(percent) + QChar(0x00A0) + QLatin1Char('%');
}

} // namespace learner
