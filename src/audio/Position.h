// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace audio {

// Arithmetic of the position, time-code and duration events, in samples
// (frames) of the stream.

struct StreamPosition {
    quint32 offset = 0;
    quint32 range = 0;
};

// Offset and range of a playing point. The range is the length in samples,
// halved until it fits a signed 32-bit integer (so a ten-hour file still fits
// and the pair can be fed back to InputSeek). An unknown length gives range 0.
StreamPosition positionFor(qint64 sample, qint64 length);

struct Timecode {
    quint8 hours = 0;
    quint8 minutes = 0;
    quint8 seconds = 0;
    quint8 fractions = 0; // hundredths
};

Timecode timecodeFor(qint64 sample, int rate);

// Whole seconds of a length in samples, rounded to the nearest.
quint32 durationSeconds(qint64 length, int rate);

// The sample that offset/range of a stream of `length` samples designates,
// clamped to [0, length]. Requires range > 0 and offset >= 0.
qint64 seekTarget(qint32 offset, qint32 range, qint64 length);

} // namespace audio
