// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/SpeedRange.h"

#include <QString>

namespace learner {

// The speed steps of the slower / faster keys: over the player's range
// (audio::kSlowestPercent to audio::kFastestPercent of the recording's
// speed), 10 points a step.
inline constexpr int kNormalSpeed = 100;
inline constexpr int kSpeedStep = 10;

// One step slower or faster, held to the range; a speed between two steps
// goes to the nearest step in that direction.
int slower(int percent);
int faster(int percent);

// The speed as the bar shows it: "100 %" (a no-break space before the sign,
// as French writes it).
QString speedLabel(int percent);

} // namespace learner
