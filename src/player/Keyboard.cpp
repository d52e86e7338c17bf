// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station's keys: what each does, through the same handlers as the
// mouse, with the audio player's commands for what has no button yet.
#include "audio/AudioPlayer.h"
#include "learner/Speed.h"
#include "player/PlayerForm.h"
#include "player/StationKeys.h"
#include "player/ViewerPage.h"
#include "ui/ErrorBox.h"
#include "widgets/ListBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QWebEngineView>

using player::KeyAction;

namespace {
constexpr int kSeekStepMs = 5000;
constexpr int kVolumeStep = 5;
} // namespace

void TPlayerForm::installKeys() {
    keyRouter_ = new player::KeyRouter(
        this, ListeTitres, WB,
        [this] {
            const auto* page = qobject_cast<const ViewerPage*>(WB ? WB->page() : nullptr);
            return page && page->editing();
        },
        [this](KeyAction action) {
            ui::guarded([&] { stationKey(action); });
            gestureDone();
        });
    keyRouter_->setPageTakesEnter([this] {
        const auto* page = qobject_cast<const ViewerPage*>(WB ? WB->page() : nullptr);
        return page && page->activating();
    });
}

void TPlayerForm::stationKey(KeyAction action) {
    switch (action) {
    case KeyAction::PlayPause:
        return LecturePisteClick();
    case KeyAction::Stop:
        return ArretPisteClick();
    case KeyAction::Back:
    case KeyAction::Ahead:
        return listening_->seekBy(action == KeyAction::Back ? -kSeekStepMs : kSeekStepMs);
    case KeyAction::Slower:
    case KeyAction::Faster:
    case KeyAction::NormalSpeed: {
        const int now = listening_->speedPercent();
        const int speed = action == KeyAction::Slower   ? learner::slower(now)
                          : action == KeyAction::Faster ? learner::faster(now)
                                                        : learner::kNormalSpeed;
        return listening_->setSpeed(speed);
    }
    case KeyAction::PreviousSentence:
    case KeyAction::NextSentence:
        return listening_->sentenceStep(action == KeyAction::NextSentence);
    case KeyAction::RepeatPause:
        return listening_->toggleRepeatPause();
    case KeyAction::Loop:
        return listening_->pressLoop();
    case KeyAction::Record:
        return listening_->toggleRecording();
    case KeyAction::HearVoice:
        return listening_->hearVoice();
    case KeyAction::Compare:
        return listening_->compareVoice();
    case KeyAction::Dictation:
        return toggleDictation();
    case KeyAction::VolumeUp:
    case KeyAction::VolumeDown:
        // The bar sends the volume as when dragged.
        MasterTrackBar->setValue(MasterTrackBar->value() +
                                 (action == KeyAction::VolumeUp ? kVolumeStep : -kVolumeStep));
        return;
    case KeyAction::ListUp:
    case KeyAction::ListDown: {
        // As the list's own keys: the selection moves and the album plays.
        QKeyEvent key(QEvent::KeyPress, action == KeyAction::ListUp ? Qt::Key_Up : Qt::Key_Down,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(ListeTitres, &key);
        return;
    }
    case KeyAction::PlaySelected:
        // From its start, in every state, as a click on its line.
        return ListeDblClick();
    }
}
