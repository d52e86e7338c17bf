// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Position.h"

#include <algorithm>
#include <limits>

namespace audio {

// Converts sample counts to 32-bit offset and range pairs, time codes and whole seconds, and a
// pair back to a sample. seekTarget() reverses positionFor() by proportion, so a halved range
// loses only precision. No state is kept; a length or rate of zero or less gives zeros.
StreamPosition positionFor(qint64 sample, qint64 length) {
    if (length <= 0) return {};
    int shift = 0;
    // A length of 3,000,000,000 takes one shift, giving range 1,500,000,000; the offset must shift
    // alike to keep the ratio.
    while ((length >> shift) > std::numeric_limits<qint32>::max())
        ++shift;
    const qint64 range = std::max<qint64>(1, length >> shift);
    const qint64 offset = std::clamp<qint64>(sample >> shift, 0, range);
    return {static_cast<quint32>(offset), static_cast<quint32>(range)};
}

Timecode timecodeFor(qint64 sample, int rate) {
    if (rate <= 0 || sample <= 0) return {};
    const qint64 hundredths = sample * 100 / rate;
    const qint64 secs = hundredths / 100;
    Timecode t;
    // Capped so that long streams don't wrap the byte; minutes and seconds still run on.
    t.hours = static_cast<quint8>(std::min<qint64>(secs / 3600, 255));
    t.minutes = static_cast<quint8>(secs % 3600 / 60);
    t.seconds = static_cast<quint8>(secs % 60);
    t.fractions = static_cast<quint8>(hundredths % 100);
    return t;
}

quint32 durationSeconds(qint64 length, int rate) {
    if (rate <= 0 || length <= 0) return 0;
    // Half a second is added before dividing: at 48000, 71999 samples give 1, 72000 give 2.
    const qint64 s = (length + rate / 2) / rate;
    return static_cast<quint32>(std::min<qint64>(s, std::numeric_limits<quint32>::max()));
}

qint64 seekTarget(qint32 offset, qint32 range, qint64 length) {
    if (range <= 0 || offset <= 0 || length <= 0) return 0;
    if (offset >= range) return length;
    // offset < 2^31, so the product fits 64 bits while length < 2^32.
    if (length < (qint64(1) << 32)) return qint64(offset) * length / range;
    const long double t = static_cast<long double>(offset) * static_cast<long double>(length) /
                          static_cast<long double>(range);
    return std::clamp<qint64>(static_cast<qint64>(t), 0, length);
}

} // namespace audio
