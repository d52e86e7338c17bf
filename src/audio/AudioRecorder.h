// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <chrono>
#include <memory>
#include <vector>

namespace audio {

// The longest recording: it stops by itself there.
inline constexpr std::chrono::milliseconds kMaxRecording{60000};

// Why a recording stopped, as NotifyRecordingStopped reports it.
enum class RecordingEnd : int {
    Asked = 0,          // StopRecording
    LengthCap = 1,      // it reached its longest
    MicrophoneLost = 2, // the microphone went away; what came before it is kept
    Dropped = 3,        // Drop: nothing kept
};

// A recording held in memory: mono samples from -1 to 1 at `rate` per second,
// shared and never changed (hand `samples` to AudioPlayer::PlayClip).
struct VoiceClip {
    std::shared_ptr<const std::vector<float>> samples;
    int rate = 0;
    bool empty() const { return !samples || samples->empty() || rate <= 0; }
    double seconds() const { return empty() ? 0.0 : double(samples->size()) / rate; }
};

// The pupil's microphone as the main window sees it: one recording at a time,
// in memory only (nothing of it is ever written to disk).
//
// Every command returns at once: the device is opened and closed on a thread
// of the recorder's own, and what a command causes comes back later as
// signals on the thread that owns the object (the UI thread), in order,
// never from inside the command call itself.
//
// - After Init, NotifyMicrophone(available) once, then at each change: a
//   microphone plugged in or taken away is looked for every few seconds
//   while no recording runs (without opening it), and at each Record.
// - Record starts a recording: NotifyRecordingStarted(rate), then
//   NotifyInputLevel about 20 times a second. With no microphone (or one that
//   cannot be opened) it is refused: NotifyMicrophone(false), every time,
//   and the last recording is kept. Record while recording does nothing.
// - A recording that starts replaces the last one: Recording() is empty from
//   NotifyRecordingStarted until NotifyRecordingStopped, which comes once
//   Recording() holds what was recorded: StopRecording (Asked), at
//   kMaxRecording (LengthCap), the microphone lost (MicrophoneLost, keeping
//   what came before; NotifyMicrophone(false) follows when it is gone).
// - The recording runs from the device's start (within a few milliseconds of
//   Record) to the moment StopRecording is called: the stop waits up to a
//   tenth of a second for the device's last block.
// - Drop forgets the recording at once, and stops one that runs, reported
//   as NotifyRecordingStopped(Dropped, 0); nothing of it comes after.
// - IsRecording is true from Record until StopRecording, Drop, or that
//   Record's refusal or NotifyRecordingStopped. Record right after
//   StopRecording starts a new recording once the last one has stopped.
class AudioRecorder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioRecorder() override = default;

    // Starts the recorder's thread. Throws AudioError when it cannot. Every
    // other command runs Init first when it has not run yet.
    virtual void Init() = 0;
    virtual void Record() = 0;
    virtual void StopRecording() = 0;
    virtual void Drop() = 0;
    virtual bool IsRecording() const = 0;
    // The last recording; empty when there is none.
    virtual VoiceClip Recording() const = 0;

Q_SIGNALS:
    void NotifyMicrophone(bool available);
    void NotifyRecordingStarted(int rate);
    void NotifyRecordingStopped(audio::RecordingEnd why, double seconds);
    // The loudness of the last 50 ms or so: its peak and RMS, 0 to 1.
    void NotifyInputLevel(float peak, float rms);
};

} // namespace audio
