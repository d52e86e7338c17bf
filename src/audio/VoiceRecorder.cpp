// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/VoiceRecorder.h"

#include "audio/AudioPlayer.h"
#include "threads/Doorbell.h"

#include <QPointer>
#include <system_error>

namespace audio {

VoiceRecorder::VoiceRecorder(QObject* parent) : VoiceRecorder(RecorderOptions{}, parent) {}

VoiceRecorder::VoiceRecorder(RecorderOptions options, QObject* parent)
    : AudioRecorder(parent), options_(std::move(options)) {}

VoiceRecorder::~VoiceRecorder() {
    engine_.reset(); // joins the recorder's thread; its undelivered events die with us
    doorbell_.reset();
}

void VoiceRecorder::Init() {
    if (engine_) return;
    try {
        doorbell_ = std::make_unique<threads::Doorbell>(this, [this] { deliverEvents(); });
        events_ = std::make_shared<RecorderEvents>([bell = doorbell_.get()] { bell->ring(); });
        engine_ = std::make_unique<RecorderEngine>(options_, events_);
    } catch (const std::system_error& e) {
        events_.reset();
        doorbell_.reset();
        throw AudioError(std::string("Cannot start the microphone's thread: ") + e.what());
    }
}

void VoiceRecorder::post(RecorderCommand::Kind kind) {
    Init();
    engine_->post(RecorderCommand{kind, generation_, take_, RecorderClock::now()});
}

void VoiceRecorder::Record() {
    if (recording_) return;
    recording_ = true;
    ++take_;
    post(RecorderCommand::Kind::Record);
}

void VoiceRecorder::StopRecording() {
    if (!recording_) return;
    recording_ = false;
    post(RecorderCommand::Kind::Stop);
}

void VoiceRecorder::Drop() {
    ++generation_; // nothing of the recording dropped comes after
    recording_ = false;
    clip_ = VoiceClip{};
    post(RecorderCommand::Kind::Drop);
}

void VoiceRecorder::deliverEvents() {
    // One event at a time: a handler may send a command or open a modal box
    // whose event loop delivers the following events.
    QPointer<VoiceRecorder> self(this);
    while (self && events_) {
        std::optional<RecorderEvent> e = events_->pop();
        if (!e) break;
        if (e->generation != 0 && e->generation != generation_) continue; // dropped
        deliver(*e);
    }
}

void VoiceRecorder::deliver(RecorderEvent& e) {
    using K = RecorderEvent::Kind;
    switch (e.kind) {
    case K::Microphone:
        Q_EMIT NotifyMicrophone(e.a != 0);
        break;
    case K::Refused:
        if (e.take == take_) recording_ = false;
        Q_EMIT NotifyMicrophone(false);
        break;
    case K::Started:
        clip_ = VoiceClip{};
        Q_EMIT NotifyRecordingStarted(e.a);
        break;
    case K::Level:
        Q_EMIT NotifyInputLevel(e.peak, e.rms);
        break;
    case K::Stopped:
        if (e.take == take_) recording_ = false; // not a Record given since
        clip_ = std::move(e.clip);
        Q_EMIT NotifyRecordingStopped(static_cast<RecordingEnd>(e.a), clip_.seconds());
        break;
    }
}

} // namespace audio
