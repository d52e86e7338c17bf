// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pupil's voice: record it, hear it, compare it with the model sentence.
// The recording lives in the recorder's memory only.
#include "audio/AudioPlayer.h"
#include "audio/AudioRecorder.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "ui/ErrorBox.h"
#include "widgets/FillMark.h"
#include "widgets/SpeedButton.h"

#include <QTimer>
#include <cmath>

using PlayState = TPlayerForm::PlayState;
using CompareStage = TPlayerForm::CompareStage;

namespace {
// Between the model and the voice in a comparison.
constexpr int kCompareGapMs = 400;
// The meter shows the peak on a scale of decibels from -50 to 0.
constexpr double kMeterFloorDb = -50.0;
} // namespace

void TPlayerForm::setRecorder(std::unique_ptr<audio::AudioRecorder> recorder) {
    recorder_ = std::move(recorder);
    if (recorder_) bindRecorder();
}

void TPlayerForm::bindRecorder() {
    using audio::AudioRecorder;
    connect(recorder_.get(), &AudioRecorder::NotifyMicrophone, this,
            [this](bool on) { ui::guarded([&] { microphoneAvailable(on); }); });
    connect(recorder_.get(), &AudioRecorder::NotifyRecordingStarted, this, [this](int) {
        recordButton->setChecked(true);
        voiceLevel->setFraction(0);
        voiceLevel->show();
    });
    connect(
        recorder_.get(), &AudioRecorder::NotifyRecordingStopped, this,
        [this](audio::RecordingEnd why, double) { ui::guarded([&] { recordingStopped(why); }); });
    connect(recorder_.get(), &AudioRecorder::NotifyInputLevel, this,
            [this](float peak, float) { voiceLevelHeard(peak); });
    connect(this, &TPlayerForm::albumOpened, recorder_.get(), [this] {
        // The recording belongs to the album it was made with.
        interruptVoice();
        recorder_->Drop();
        model_.reset();
        showVoiceButtons();
    });
    showVoiceButtons();
}

void TPlayerForm::voiceKey(player::KeyAction action) {
    if (!recorder_ || !toolsEnabled_) return;
    switch (action) {
    case player::KeyAction::Record:
        return toggleRecording();
    case player::KeyAction::HearVoice:
        return hearVoice();
    case player::KeyAction::Compare:
        return compareVoice();
    default:
        return;
    }
}

// Playback pauses and the microphone records, until pressed again. The
// model is the sentence playing or just heard, or the A-B passage.
void TPlayerForm::toggleRecording() {
    if (recorder_->IsRecording()) return recorder_->StopRecording();
    interruptVoice();
    const qint64 at = heardSample();
    model_.reset();
    if (const auto a = loop_.a(); a && loop_.b()) {
        model_ = std::make_pair(*a, *loop_.b());
    } else if (!sentences_.empty() && EtatLecture != PlayState::Stopped) {
        const int i = sentences_.indexAt(repeatWaiting_ ? std::max<qint64>(0, at - 1) : at);
        model_ = std::make_pair(sentences_.start(i), sentences_.end(i));
    }
    if (repeatWaiting_) endRepeatWait(false);
    if (EtatLecture == PlayState::Playing && recovery_ == Recovery::None) {
        XaudioPlayer->Pause();
        EtatLecture = PlayState::Paused;
    }
    recorder_->Record();
}

void TPlayerForm::hearVoice() {
    if (recorder_->IsRecording() || recorder_->Recording().empty()) return;
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    if (EtatLecture == PlayState::Playing && recovery_ == Recovery::None) {
        XaudioPlayer->Pause();
        EtatLecture = PlayState::Paused;
    }
    playVoiceClip();
}

void TPlayerForm::playVoiceClip() {
    const audio::VoiceClip clip = recorder_->Recording();
    if (clip.empty()) return endCompare();
    XaudioPlayer->PlayClip(clip.samples, clip.rate);
}

// The model from its start (at the speed chosen), then a short gap, then
// the recording. Without a model (no title open, no sentences), the voice.
void TPlayerForm::compareVoice() {
    if (recorder_->IsRecording() || recorder_->Recording().empty()) return;
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    if (!model_ || EtatLecture == PlayState::Stopped || positionRange_ == 0) return hearVoice();
    compare_ = CompareStage::Model;
    seekToSample(model_->first);
    if (EtatLecture == PlayState::Paused) {
        XaudioPlayer->Play();
        EtatLecture = PlayState::Playing;
    }
}

// The model heard to its end: pause, and the voice after the gap.
void TPlayerForm::comparePosition(qint64 at) {
    if (compare_ != CompareStage::Model || !model_ || at < model_->second) return;
    XaudioPlayer->Pause();
    EtatLecture = PlayState::Paused;
    compare_ = CompareStage::Gap;
    if (!compareGap_) {
        compareGap_ = new QTimer(this);
        compareGap_->setSingleShot(true);
        connect(compareGap_, &QTimer::timeout, this, [this] {
            if (compare_ != CompareStage::Gap) return;
            compare_ = CompareStage::Voice;
            ui::guarded([this] { playVoiceClip(); });
        });
    }
    compareGap_->start(kCompareGapMs);
}

void TPlayerForm::clipState(audio::ClipState state) {
    if (state != audio::ClipState::Playing && compare_ == CompareStage::Voice) endCompare();
}

void TPlayerForm::endCompare() {
    compare_ = CompareStage::None;
    if (compareGap_) compareGap_->stop();
}

void TPlayerForm::interruptVoice() {
    if (compare_ != CompareStage::None) endCompare();
    if (recorder_) XaudioPlayer->StopClip();
}

void TPlayerForm::microphoneAvailable(bool available) {
    microphone_ = available;
    showVoiceButtons();
}

void TPlayerForm::recordingStopped(audio::RecordingEnd) {
    recordButton->setChecked(false);
    voiceLevel->hide();
    showVoiceButtons();
}

void TPlayerForm::voiceLevelHeard(float peak) {
    const double db = peak > 0 ? 20.0 * std::log10(double(peak)) : kMeterFloorDb;
    voiceLevel->setFraction((db - kMeterFloorDb) / -kMeterFloorDb);
}

void TPlayerForm::showVoiceButtons() {
    if (!recordButton) return;
    const bool recording = recorder_ && recorder_->IsRecording();
    recordButton->setEnabled(recorder_ && (microphone_ || recording));
    recordButton->setToolTip(microphone_ ? QStringLiteral("Enregistrer (R)")
                                         : QStringLiteral("Aucun micro"));
    const bool held = recorder_ && !recording && !recorder_->Recording().empty();
    listenButton->setEnabled(held);
    compareButton->setEnabled(held);
}
