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

// Links the listening controls to listening_ in both directions. A move of the position slider or
// the volume bar is passed on to listening_, while the notification methods write the player's
// time, duration, volume and output state back into the controls. Pressing the mouse on the slider
// marks it as held, and showPosition() then leaves it alone until release, so playback cannot pull
// the thumb away. The slider takes its pictures from the boxes of Panel1, so buildDesign() has to
// run first.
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
    // The track must be set before this line, since the pointer is followed without a check and
    // the slider takes its size from that picture.
    const QImage& track = *PositionSlider->Track();
    PositionSlider->resize(track.width(), track.height());
    PositionSlider->raise();
    PositionSlider->OnChange = [this](widgets::TSlider*) {
        ui::guarded([this] { SliderChange(); });
    };
    PositionSlider->OnMouseDown = [this](widgets::TSlider*, const QMouseEvent&) {
        listening_->holdSlider(true);
    };
    PositionSlider->OnMouseUp = [this](widgets::TSlider*, const QMouseEvent&) {
        listening_->holdSlider(false);
    };
    // Start from the released state; a slider counted as held would ignore showPosition().
    listening_->holdSlider(false);
    loopMarks = new widgets::TrackMarks(PositionSlider, ThumbNormalImage->picture().width());
    loopMarks->setObjectName(QStringLiteral("loopMarks"));
    // The loop's marks are the slider's look; the tool's button says it is on.
    widgets::setDecorative(loopMarks);
}

void TPlayerForm::SliderChange() {
    listening_->seekSlider(PositionSlider->Position(), PositionSlider->Maximum());
}

// The slider works out its own place from the samples; held, it stays.
void TPlayerForm::showPosition(qint64 sample, qint64 length) {
    // The second test covers a position that arrives before the slider has been created.
    if (listening_->sliderHeld() || PositionSlider == nullptr) return;
    PositionSlider->setPosition(player::sliderPosition(sample, length, PositionSlider->Minimum(),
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
    listening_->setVolume(MasterTrackBar->value());
}

void TPlayerForm::XaudioPlayerNotifyOutputVolume(quint8 masterLevel, quint8 /*pcmLevel*/,
                                                 quint8 /*balance*/) {
    // QSlider cuts a level above 100 to 100. It emits no change for the value it already shows, so
    // a level that merely echoes the bar ends here.
    MasterTrackBar->setValue(masterLevel);
}

void TPlayerForm::XaudioPlayerNotifyOutputMasterLevel(quint8 masterLevel) {
    MasterTrackBar->setValue(masterLevel);
}

void TPlayerForm::XaudioPlayerNotifyOutputState(audio::OutputState state) {
    // The volume can be moved only while the output is open; in any other state the bar is greyed.
    MasterTrackBar->setEnabled(state == audio::OutputState::Open);
}
