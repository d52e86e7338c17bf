// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/TimeFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace player {

// The width of 2 is a minimum, so 100 hours give "100:00:00" and nothing is cut.
QString formatTime(quint32 hours, quint32 minutes, quint32 seconds) {
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, zero)
        .arg(minutes, 2, 10, zero)
        .arg(seconds, 2, 10, zero);
}

QString formatDuration(quint32 seconds) {
    // 7384 s gives 2 h, then 184 s left over make 3 min, and 4 s: "02:03:04".
    return formatTime(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

qint32 sliderPosition(qint64 sample, qint64 length, qint32 minimum, qint32 maximum) {
    if (length <= 0) return 0;
    // Widened before subtracting, since a full 32-bit range overflows qint32.
    const qint64 span = qint64(maximum) - qint64(minimum);
    // Exact while |sample * span| fits 64 bits; long double beyond.
    const bool small =
        sample >= 0 && sample < (qint64(1) << 30) && span >= 0 && span < (qint64(1) << 32);
    // Below the two bounds the product stays under 2^62. Sample 50 of 200 over a span of 1000
    // gives 50000 / 200 = 250.
    const long double value = small ? static_cast<long double>(sample * span / length)
                                    : static_cast<long double>(sample) *
                                          static_cast<long double>(span) /
                                          static_cast<long double>(length);
    constexpr auto low = static_cast<long double>(std::numeric_limits<qint32>::min());
    constexpr auto high = static_cast<long double>(std::numeric_limits<qint32>::max());
    // The clamp must come before the cast: converting a floating value outside qint32 is
    // undefined.
    return qint32(std::clamp(std::trunc(value), low, high));
}

} // namespace player
