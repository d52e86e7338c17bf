// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Listening: the position slider, the time readouts and the volume.
#include "audio/AudioPlayer.h"
#include "player/PlayerForm.h"
#include "player/TimeFormat.h"
#include "ui/ErrorBox.h"
#include "widgets/Accessible.h"
#include "widgets/ImageBox.h"
#include "widgets/Slider.h"
#include "widgets/StaticText.h"
#include "widgets/TrackMarks.h"

#include <QSlider>

void TPlayerForm::createPositionSlider() {
    PositionSlider = new widgets::TSlider(this);
    PositionSlider->setObjectName(QStringLiteral("PositionSlider"));
    PositionSlider->setThumbNormal(ThumbNormalImage->picture());
    PositionSlider->setThumbHighlighted(ThumbHighlightedImage->picture());
    PositionSlider->setThumbClicked(ThumbClickedImage->picture());
    PositionSlider->setTrack(TrackImage->picture());
    PositionSlider->setMinimum(0);
    PositionSlider->setMaximum(400);
    PositionSlider->move(32, 63);
    const QImage& track = *PositionSlider->Track();
    PositionSlider->resize(track.width(), track.height());
    PositionSlider->raise();
    PositionSlider->OnChange = [this](widgets::TSlider*) {
        ui::guarded([this] { SliderChange(); });
    };
    PositionSlider->OnMouseDown = [this](widgets::TSlider*, const QMouseEvent&) {
        SliderMouseDown();
    };
    PositionSlider->OnMouseUp = [this](widgets::TSlider*, const QMouseEvent&) { SliderMouseUp(); };
    SliderHeld = false;
    loopMarks = new widgets::TrackMarks(PositionSlider, ThumbNormalImage->picture().width());
    // The loop's marks are the slider's look; the tool's button says it is on.
    widgets::setDecorative(loopMarks);
    showLoopMarks();
}

void TPlayerForm::SliderChange() {
    // A jump is no sentence heard to its end.
    repeat_.restart();
    XaudioPlayer->InputSeek(PositionSlider->Position(), PositionSlider->Maximum());
}

void TPlayerForm::SliderMouseDown() {
    SliderHeld = true;
}

void TPlayerForm::SliderMouseUp() {
    SliderHeld = false;
}

void TPlayerForm::XaudioPlayerNotifyReady() {
    SliderHeld = false;
}

void TPlayerForm::XaudioPlayerNotifyInputPosition(quint32 offset, quint32 range) {
    learnerPosition(offset, range);
    if (SliderHeld || PositionSlider == nullptr) return;
    PositionSlider->setPosition(player::sliderPosition(offset, range, PositionSlider->Minimum(),
                                                       PositionSlider->Maximum()));
}

void TPlayerForm::XaudioPlayerNotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds,
                                                  quint8 /*fractions*/) {
    TimecodeText->setText(player::formatTime(hours, minutes, seconds));
}

void TPlayerForm::XaudioPlayerNotifyStreamDuration(quint32 seconds) {
    DurationText->setText(player::formatDuration(seconds));
}

void TPlayerForm::MasterTrackBarChange() {
    XaudioPlayer->SetOutputVolume(-1, -1, MasterTrackBar->value());
}

void TPlayerForm::XaudioPlayerNotifyOutputVolume(quint8 masterLevel, quint8 /*pcmLevel*/,
                                                 quint8 /*balance*/) {
    MasterTrackBar->setValue(masterLevel);
}

void TPlayerForm::XaudioPlayerNotifyOutputMasterLevel(quint8 masterLevel) {
    MasterTrackBar->setValue(masterLevel);
}

void TPlayerForm::XaudioPlayerNotifyOutputState(audio::OutputState state) {
    MasterTrackBar->setEnabled(state == audio::OutputState::Open);
}
