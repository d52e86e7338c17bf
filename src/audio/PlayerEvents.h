// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/HandOff.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace audio {

// One event of the component, on its way from the player thread to the UI
// thread. `generation` is the input it belongs to; 0 for events that belong
// to no input (ready, output state, volume).
struct PlayerEvent {
    enum class Kind : quint8 {
        Ready,
        Nack,        // a = command number, b = error code
        PlayerState, // a = state
        InputState,  // a = state
        Samples,     // a = sample heard, b = length in samples, c = the rate
        Position,    // a = offset, b = range
        Timecode,    // a..d = hours, minutes, seconds, fractions
        Duration,    // a = seconds
        OutputState, // a = state
        Volume,      // a = master, b = PCM, c = balance
        Sentences,   // points = sentence starts in samples, a = the rate
        Clip,        // a = clip state
    };
    Kind kind = Kind::Ready;
    quint64 generation = 0;
    qint64 a = 0, b = 0, c = 0, d = 0;
    std::vector<qint64> points;
};

// Events from the player thread to the UI thread.
using EventQueue = HandOff<PlayerEvent>;

// A command on its way from the UI thread to the player thread, stamped with
// the input generation the facade was at when it was sent.
struct PlayerCommand {
    enum class Kind : quint8 {
        Open,
        Play,
        Pause,
        Stop,
        Seek,
        Volume,
        Reset,
        Speed,
        SeekBy,
        PlayClip, // clip = mono samples, a = their rate
        StopClip,
    };
    Kind kind = Kind::Play;
    quint64 generation = 0;
    QString path;
    int a = 0, b = 0, c = 0;
    std::shared_ptr<const std::vector<float>> clip;
};

} // namespace audio
