// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window shows of the pupil's voice: the record, hear and compare
// buttons, and the microphone's level while recording.
#include "audio/AudioRecorder.h"
#include "player/PlayerForm.h"
#include "widgets/FillMark.h"
#include "widgets/SpeedButton.h"

using player::ListeningController;

// The form owns the recorder and lends the controller a bare pointer to it, null when an empty one
// is passed.
void TPlayerForm::setRecorder(std::unique_ptr<audio::AudioRecorder> recorder) {
    recorder_ = std::move(recorder);
    listening_->setRecorder(recorder_.get());
}

void TPlayerForm::bindVoice() {
    ListeningController* l = listening_.get();
    connect(l, &ListeningController::voiceChanged, this, [this] { showVoiceButtons(); });
    connect(l, &ListeningController::recordingChanged, this, [this](bool on) {
        recordButton->setChecked(on);
        // The level goes back to zero at both ends of a recording, so that the next one does not
        // open on the last level of the one before.
        voiceLevel->setFraction(0);
        voiceLevel->setVisible(on);
    });
    connect(l, &ListeningController::voiceLevelChanged, voiceLevel,
            &widgets::FillMark::setFraction);
}

void TPlayerForm::showVoiceButtons() {
    const bool recording = listening_->recording();
    const bool microphone = listening_->microphone();
    // A recording under way keeps the button enabled even when the microphone is no longer
    // reported, so it is not greyed out in the middle of one.
    recordButton->setEnabled(listening_->hasRecorder() && (microphone || recording));
    recordButton->setToolTip(microphone ? QStringLiteral("Enregistrer (R)")
                                        : QStringLiteral("Aucun micro"));
    const bool held = listening_->voiceHeld();
    listenButton->setEnabled(held);
    compareButton->setEnabled(held);
}
