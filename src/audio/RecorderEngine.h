// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioRecorder.h"
#include "audio/CaptureSource.h"
#include "audio/CommandThread.h"
#include "audio/HandOff.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <memory>

namespace audio {

// How a recorder is put together; every member has a default.
struct RecorderOptions {
    // Makes the capture source on the recorder's thread; null means the
    // system's (makeSystemCapture).
    CaptureFactory capture;
    std::chrono::milliseconds maxLength = kMaxRecording;
    // Period of the level events while recording.
    std::chrono::milliseconds levelPeriod{50};
    // How often a microphone is looked for while no recording runs.
    std::chrono::milliseconds probePeriod{2000};
    // How long a stop waits for the device's last block.
    std::chrono::milliseconds drain{100};
};

using RecorderClock = std::chrono::steady_clock;

// A command from the UI thread to the recorder's thread; `at` is when it was
// given, `generation` counts the facade's drops and `take` its Records.
struct RecorderCommand {
    enum class Kind : quint8 { Record, Stop, Drop };
    Kind kind = Kind::Record;
    quint64 generation = 0;
    quint64 take = 0;
    RecorderClock::time_point at{};
};

// An event from the recorder's thread; `generation` is the command's it
// follows (0: belongs to none, always delivered), `take` the Record's.
struct RecorderEvent {
    enum class Kind : quint8 {
        Microphone, // a = available
        Refused,    // no microphone for a Record
        Started,    // a = rate
        Level,      // peak, rms
        Stopped,    // a = why, clip
    };
    Kind kind = Kind::Microphone;
    quint64 generation = 0;
    quint64 take = 0;
    int a = 0;
    float peak = 0, rms = 0;
    VoiceClip clip;
};

using RecorderEvents = HandOff<RecorderEvent>;

// The recorder's thread: owns the capture source, opens it for each
// recording, gathers the samples into memory and reports through the queue.
class RecorderEngine {
public:
    // Starts the thread; throws std::system_error when it cannot.
    RecorderEngine(RecorderOptions options, std::shared_ptr<RecorderEvents> events);
    // Stops a recording (keeping nothing) and joins the thread (its last
    // member).
    ~RecorderEngine() = default;
    RecorderEngine(const RecorderEngine&) = delete;
    RecorderEngine& operator=(const RecorderEngine&) = delete;

    // Any thread; never blocks for longer than a queue insertion.
    void post(RecorderCommand command);

private:
    using Clock = RecorderClock;

    // Where the device's thread writes one recording: a block allocated
    // for the longest, filled from the start; `count` publishes the samples.
    struct Take {
        explicit Take(std::size_t n) : samples(new float[n]), capacity(n) {}
        std::unique_ptr<float[]> samples;
        std::size_t capacity;
        std::atomic<std::size_t> count{0};
        void append(const float* in, std::size_t n);
    };

    void start();
    Clock::time_point step(Clock::time_point now);
    void shutDown();
    void handle(const RecorderCommand& c);
    void record(const RecorderCommand& c);
    void askStop(RecordingEnd why, Clock::time_point at);
    void finish(RecordingEnd why, std::size_t keep);
    Clock::time_point recordingStep(Clock::time_point now);
    void emitLevel(std::size_t upTo);
    void probe();
    void reportMicrophone(int available);
    std::size_t samplesIn(Clock::duration d) const;
    void push(RecorderEvent e);

    RecorderOptions options_;
    std::shared_ptr<RecorderEvents> events_;

    // Recorder's thread only from here on.
    std::unique_ptr<CaptureSource> source_;
    int reportedMicrophone_ = -1; // -1: not reported yet
    quint64 generation_ = 0;      // of the recording that runs
    quint64 takeId_ = 0;          // its Record's
    std::unique_ptr<Take> take_;  // while recording
    int rate_ = 0;
    Clock::time_point startedAt_{};
    Clock::time_point nextLevel_{};
    Clock::time_point nextProbe_{};
    bool stopping_ = false;
    RecordingEnd stopWhy_ = RecordingEnd::Asked;
    std::size_t stopTarget_ = 0;
    Clock::time_point drainUntil_{};

    CommandThread<RecorderCommand> thread_; // last: starts once everything above exists
};

} // namespace audio
