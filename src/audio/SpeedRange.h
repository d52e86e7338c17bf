// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace audio {

// The speeds the player accepts, in % of the recording's: the one pair of
// limits, for the engine and the learner tools' steps.
inline constexpr int kSlowestPercent = 50;
inline constexpr int kFastestPercent = 150;

} // namespace audio
