// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/VoiceRecorder.h"

#include "audio/AudioPlayer.h"

#include <QPointer>
#include <system_error>

namespace audio {

VoiceRecorder::VoiceRecorder(QObject* parent) : VoiceRecorder(RecorderOptions{}, parent) {}

VoiceRecorder::VoiceRecorder(RecorderOptions options, QObject* parent)
    : AudioRecorder(parent), options_(std::move(options)) {}

VoiceRecorder::~VoiceRecorder() {
    link_.stop(); // joins the recorder's thread; its undelivered events die with us
}

void VoiceRecorder::Init() {
    if (link_.started()) return;
    try {
        // The first lambda reads the member at each call, so it gives the generation after the
        // latest Drop, not the one at the start.
        link_.start(
            this, options_, [this] { return generation_; },
            [this](RecorderEvent& e) { deliver(e); });
    } catch (const std::system_error& e) {
        throw AudioError(std::string("Cannot start the microphone's thread: ") + e.what());
    }
}

// Starts the thread if need be, so a command may come before Init(). The generation and take are
// those of this moment: callers must raise them before posting.
void VoiceRecorder::post(RecorderCommand::Kind kind) {
    Init();
    link_.engine().post(RecorderCommand{kind, generation_, take_, RecorderClock::now()});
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

void VoiceRecorder::deliver(RecorderEvent& e) {
    using K = RecorderEvent::Kind;
    switch (e.kind) {
    case K::Microphone:
        Q_EMIT NotifyMicrophone(e.a != 0);
        break;
    case K::Refused:
        // A refusal of an earlier take must not end the one asked for since.
        if (e.take == take_) recording_ = false;
        Q_EMIT NotifyMicrophone(false);
        break;
    case K::Started:
        // Recording() gives an empty clip while the new take runs, not the previous one.
        clip_ = VoiceClip{};
        Q_EMIT NotifyRecordingStarted(e.a);
        break;
    case K::Level:
        Q_EMIT NotifyInputLevel(e.peak, e.rms);
        break;
    case K::Stopped:
        // If take 1 ends by itself while Record() has already made take_ 2, this late event leaves
        // recording_ true.
        if (e.take == take_) recording_ = false; // not a Record given since
        // Stored before the signal, so that a directly connected slot calling Recording() gets the
        // new clip.
        clip_ = std::move(e.clip);
        Q_EMIT NotifyRecordingStopped(static_cast<RecordingEnd>(e.a), clip_.seconds());
        break;
    }
}

} // namespace audio
