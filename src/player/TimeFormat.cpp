// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/TimeFormat.h"

#include <algorithm>
#include <limits>

namespace player {

QString formatTime(quint32 hours, quint32 minutes, quint32 seconds) {
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, zero)
        .arg(minutes, 2, 10, zero)
        .arg(seconds, 2, 10, zero);
}

QString formatDuration(quint32 seconds) {
    return formatTime(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

qint32 sliderPosition(quint32 offset, quint32 range, qint32 minimum, qint32 maximum) {
    if (range == 0) return 0;
    const qint64 span = qint64(maximum) - qint64(minimum);
    // |offset * span| < 2^32 * 2^33: fits in 64 bits.
    const qint64 value = qint64(offset) * span / qint64(range);
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

} // namespace player
