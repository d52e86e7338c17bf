// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioOutput.h"
#include "audio/CommandThread.h"

#include <QtGlobal>
#include <atomic>
#include <memory>
#include <vector>

namespace atelier::window {

// Plays a stretch of a mono recording held in memory (the workshop's 16 kHz
// analysis) through the program's audio output, on a thread of its own.
// Commands return at once; the UI thread reads the state and the place heard
// (atomics) when it wants, so it never waits for the sound. The output is the
// station's (PulseAudio else SDL2, see audio/SystemDevices.h) unless a
// factory is given (tests give the null output); it is opened at the first
// play and closed again after a few idle seconds.
class SpanPlayer {
public:
    enum class State { Stopped, Playing, NoDevice };
    using Samples = std::shared_ptr<const std::vector<float>>;

    explicit SpanPlayer(audio::OutputFactory factory = {});
    ~SpanPlayer();
    SpanPlayer(const SpanPlayer&) = delete;
    SpanPlayer& operator=(const SpanPlayer&) = delete;

    // Plays samples [from, to) of `samples` at `rate`, in place of whatever
    // plays. `to` is cut to the recording's end.
    void play(Samples samples, int rate, qint64 from, qint64 to);
    void stop();

    // Any thread. Playing from the moment play() is called until the stretch
    // has been heard or stop() is called; NoDevice when the last play found
    // no sound output.
    State state() const { return state_.load(std::memory_order_acquire); }
    // The place heard, in the recording's samples; -1 when nothing plays.
    qint64 heardSample() const { return heard_.load(std::memory_order_acquire); }

private:
    struct Command {
        enum class Kind { Play, Stop } kind = Kind::Stop;
        Samples samples;
        int rate = 0;
        qint64 from = 0;
        qint64 to = 0;
        quint64 serial = 0;
    };
    using Clock = audio::CommandThread<Command>::Clock;
    class Engine;

    std::atomic<State> state_{State::Stopped};
    std::atomic<qint64> heard_{-1};
    std::atomic<quint64> serial_{0};
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<audio::CommandThread<Command>> thread_; // last: joined first
};

} // namespace atelier::window
