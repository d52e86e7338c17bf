// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace audio {

// Codes carried by NotifyNack. They are shown to the pupil as
// "Cannot Open Input (" + errorText(code) + ")", so the texts stay short.
enum ErrorCode : qint16 {
    NoError = 0,
    FileNotFound = 1,
    CannotOpenFile = 2,
    EmptyFile = 3,
    NotMpegAudio = 4,
    ReadError = 5,
    NoInput = 6,
    NotPlaying = 7,
    NoAudioDevice = 8,
    BadArgument = 9,
    DecoderFailure = 10,
};

QString errorText(int code);

} // namespace audio
