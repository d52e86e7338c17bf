// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace player {

// What both readouts show before anything plays and after a stop.
inline constexpr char16_t kZeroTime[] = u"00:00:00";

// "%.2d:%.2d:%.2d": each part at least two digits, wider when larger.
QString formatTime(quint32 hours, quint32 minutes, quint32 seconds);

// A duration in seconds as hours, minutes and seconds: 3725 gives 01:02:05.
QString formatDuration(quint32 seconds);

// Where a position puts a slider of range minimum..maximum: `sample` of
// `length` scaled, truncated; a length of 0 gives 0. The result is narrowed
// to 32 bits by saturation, for the slider to clamp.
qint32 sliderPosition(qint64 sample, qint64 length, qint32 minimum, qint32 maximum);

} // namespace player
