// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/ErrorCodes.h"

namespace audio {

// Turns a numeric error code into a short phrase for display. It takes a plain int, not the enum,
// so a value that matches no enumerator still gets a text of its own.
QString errorText(int code) {
    switch (code) {
    case NoError:
        return QStringLiteral("no error");
    case FileNotFound:
        return QStringLiteral("file not found");
    case CannotOpenFile:
        return QStringLiteral("file cannot be opened");
    case EmptyFile:
        return QStringLiteral("empty file");
    case NotMpegAudio:
        return QStringLiteral("not an MPEG audio stream");
    case ReadError:
        return QStringLiteral("read error");
    case NoInput:
        return QStringLiteral("no input open");
    case NotPlaying:
        return QStringLiteral("not playing");
    case NoAudioDevice:
        return QStringLiteral("no audio output device");
    case BadArgument:
        return QStringLiteral("invalid argument");
    case DecoderFailure:
        return QStringLiteral("decoder failure");
    default:
        // Keeps the number visible when there is no phrase for it: 42 gives "unknown error 42".
        return QStringLiteral("unknown error %1").arg(code);
    }
}

} // namespace audio
