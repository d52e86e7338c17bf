// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioPlayer.h"
#include "audio/AudioRecorder.h"

#include <QStringList>
#include <memory>
#include <vector>

// Stands in for the microphone: logs the commands, and the test says what
// the recorder reports.
class FakeRecorder : public audio::AudioRecorder {
public:
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    bool failInit = false;
    bool recording = false;
    audio::VoiceClip clip;

    void Init() override {
        *log << QStringLiteral("Init");
        if (failInit) throw audio::AudioError("no capture");
    }
    void Record() override {
        *log << QStringLiteral("Record");
        recording = true;
    }
    void StopRecording() override { *log << QStringLiteral("StopRecording"); }
    void Drop() override {
        *log << QStringLiteral("Drop");
        recording = false;
        clip = {};
    }
    bool IsRecording() const override { return recording; }
    audio::VoiceClip Recording() const override { return clip; }

    // A recording of `seconds` has ended.
    void finish(double seconds) {
        recording = false;
        clip.rate = 16000;
        clip.samples =
            std::make_shared<const std::vector<float>>(std::size_t(seconds * 16000), 0.1f);
        Q_EMIT NotifyRecordingStopped(audio::RecordingEnd::Asked, seconds);
    }
};
