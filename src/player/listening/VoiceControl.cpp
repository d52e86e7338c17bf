// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pupil's voice: record it, hear it, compare it with the model sentence.
// The recording lives in the recorder's memory only.
#include "audio/AudioPlayer.h"
#include "audio/AudioRecorder.h"
#include "player/listening/ListeningController.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace player {

namespace {
// Between the model and the voice in a comparison.
constexpr int kCompareGapMs = 400;
// The meter shows the peak on a scale of decibels from -50 to 0.
constexpr double kMeterFloorDb = -50.0;
} // namespace

void ListeningController::setRecorder(audio::AudioRecorder* recorder) {
    if (recorder_) disconnect(recorder_, nullptr, this, nullptr);
    recorder_ = recorder;
    if (recorder_) bindRecorder();
    Q_EMIT voiceChanged();
}

void ListeningController::bindRecorder() {
    using audio::AudioRecorder;
    connect(recorder_, &AudioRecorder::NotifyMicrophone, this, [this](bool on) {
        microphone_ = on;
        Q_EMIT voiceChanged();
    });
    connect(recorder_, &AudioRecorder::NotifyRecordingStarted, this, [this](int) {
        Q_EMIT recordingChanged(true);
        Q_EMIT voiceChanged();
    });
    connect(recorder_, &AudioRecorder::NotifyRecordingStopped, this,
            [this](audio::RecordingEnd, double) {
                Q_EMIT recordingChanged(false);
                Q_EMIT voiceChanged();
            });
    connect(recorder_, &AudioRecorder::NotifyInputLevel, this, [this](float peak, float) {
        const double db = peak > 0 ? 20.0 * std::log10(double(peak)) : kMeterFloorDb;
        Q_EMIT voiceLevelChanged(std::clamp((db - kMeterFloorDb) / -kMeterFloorDb, 0.0, 1.0));
    });
}

bool ListeningController::recording() const {
    return recorder_ != nullptr && recorder_->IsRecording();
}

bool ListeningController::voiceHeld() const {
    return recorder_ != nullptr && !recorder_->IsRecording() && !recorder_->Recording().empty();
}

// The recording belongs to the title it was made with.
void ListeningController::voiceForNewTitle() {
    if (!recorder_) return;
    interruptVoice();
    recorder_->Drop();
    model_.reset();
    Q_EMIT voiceChanged();
}

void ListeningController::pauseForVoice() {
    if (repeatWaiting_) endRepeatWait(false);
    if (EtatLecture == PlayState::Playing && recovery_ == Recovery::None) {
        pauseNow();
    }
}

// Playback pauses and the microphone records, until pressed again. The
// model is the sentence playing or just heard, or the A-B passage.
void ListeningController::toggleRecording() {
    if (!recorder_ || !toolsEnabled_) return;
    if (recorder_->IsRecording()) return recorder_->StopRecording();
    interruptVoice();
    model_.reset();
    if (const auto a = loop_.a(); a && loop_.b()) {
        model_ = std::make_pair(*a, *loop_.b());
    } else if (!sentences_.empty() && EtatLecture != PlayState::Stopped) {
        const int i = sentences_.indexAt(repeatWaiting_ ? std::max<qint64>(0, heard_ - 1) : heard_);
        model_ = std::make_pair(sentences_.start(i), sentences_.end(i));
    }
    pauseForVoice();
    recorder_->Record();
}

void ListeningController::hearVoice() {
    if (!recorder_ || !toolsEnabled_) return;
    if (recorder_->IsRecording() || recorder_->Recording().empty()) return;
    interruptVoice();
    pauseForVoice();
    playVoiceClip();
}

void ListeningController::playVoiceClip() {
    const audio::VoiceClip clip = recorder_->Recording();
    if (clip.empty()) return endCompare();
    XaudioPlayer.PlayClip(clip.samples, clip.rate);
}

// The model from its start (at the speed chosen), then a short gap, then
// the recording. Without a model (no title open, no sentences), the voice.
void ListeningController::compareVoice() {
    if (!recorder_ || !toolsEnabled_) return;
    if (recorder_->IsRecording() || recorder_->Recording().empty()) return;
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    if (!model_ || EtatLecture == PlayState::Stopped || length_ <= 0) return hearVoice();
    compare_ = CompareStage::Model;
    seekToSample(model_->first);
    if (EtatLecture == PlayState::Paused) {
        playNow();
    }
}

// The model heard to its end: pause, and the voice after the gap.
void ListeningController::comparePosition(qint64 at) {
    if (compare_ != CompareStage::Model || !model_ || at < model_->second) return;
    pauseNow();
    compare_ = CompareStage::Gap;
    if (!compareGap_) {
        compareGap_ = new QTimer(this);
        compareGap_->setSingleShot(true);
        connect(compareGap_, &QTimer::timeout, this, [this] {
            if (compare_ != CompareStage::Gap) return;
            compare_ = CompareStage::Voice;
            guarded([this] { playVoiceClip(); });
        });
    }
    compareGap_->start(kCompareGapMs);
}

void ListeningController::clipState(audio::ClipState state) {
    if (state != audio::ClipState::Playing && compare_ == CompareStage::Voice) endCompare();
}

void ListeningController::endCompare() {
    compare_ = CompareStage::None;
    if (compareGap_) compareGap_->stop();
}

void ListeningController::interruptVoice() {
    if (compare_ != CompareStage::None) endCompare();
    if (recorder_) XaudioPlayer.StopClip();
}

} // namespace player
