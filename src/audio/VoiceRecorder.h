// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioRecorder.h"
#include "audio/EngineLink.h"
#include "audio/RecorderEngine.h"

#include <memory>

namespace audio {

// The pupil's microphone: records into memory on a thread of its own (see
// AudioRecorder). Lives on the UI thread; every command only queues work for
// the recorder's thread, and the events come back through the UI thread's
// event loop.
class VoiceRecorder final : public AudioRecorder {
    Q_OBJECT

public:
    // Records from SDL2's default capture device.
    explicit VoiceRecorder(QObject* parent = nullptr);
    // Records from the sources `options.capture` makes (tests), with its limits.
    explicit VoiceRecorder(RecorderOptions options, QObject* parent = nullptr);
    // Stops a recording, keeping nothing, and joins the recorder's thread.
    ~VoiceRecorder() override;

    void Init() override;
    void Record() override;
    void StopRecording() override;
    void Drop() override;
    bool IsRecording() const override { return recording_; }
    VoiceClip Recording() const override { return clip_; }

private:
    void deliver(RecorderEvent& e);
    void post(RecorderCommand::Kind kind);

    RecorderOptions options_;
    quint64 generation_ = 1; // one more at each Drop
    quint64 take_ = 0;       // one more at each Record
    bool recording_ = false;
    VoiceClip clip_;
    // Last: its engine's thread stops before the rest goes.
    EngineLink<RecorderEngine, RecorderEvent> link_;
};

} // namespace audio
