// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Listening: the gestures of the album list and of play/pause and stop,
// handed to the listening controller, and what the window shows of it.
#include "audio/AudioPlayer.h"
#include "audio/ErrorCodes.h"
#include "player/PlayerForm.h"
#include "player/TimeFormat.h"
#include "ui/ErrorBox.h"
#include "ui/PupilMessage.h"
#include "widgets/ImageBox.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

using player::ListeningController;

void TPlayerForm::bindListening() {
    ListeningController* l = listening_.get();
    connect(l, &ListeningController::albumOpened, this, &TPlayerForm::albumOpened);
    connect(l, &ListeningController::soundStateChanged, this,
            [this](audio::PlayerState state) { soundState(state); });
    connect(l, &ListeningController::readoutsCleared, this, [this] { clearReadouts(); });
    connect(l, &ListeningController::positionChanged, this,
            [this](qint64 sample, qint64 length, int) { showPosition(sample, length); });
    connect(l, &ListeningController::refused, this, [this](const QString& message, int code) {
        ui::guarded([&] { AfficherErreur(message, code); });
    });
    connect(l, &ListeningController::failed, this,
            [](const QString& text) { ui::showErrorBox(text); });
}

const content::Album* TPlayerForm::selectedAlbum() const {
    const int row = ListeTitres->currentRow();
    if (ListeTitres->count() == 0 || row < 0 || std::size_t(row) >= albums_.size()) return nullptr;
    return &albums_[std::size_t(row)];
}

void TPlayerForm::showAlbumPage(const content::Album& album) {
    if (album.page.isEmpty()) return;
    AfficherPage(album.page);
    PageSommaire = album.page;
}

void TPlayerForm::ListeDblClick() {
    const content::Album* album = selectedAlbum();
    if (album == nullptr) return;
    listening_->chooseAlbum(*album);
    showAlbumPage(*album);
}

void TPlayerForm::LecturePisteClick() {
    // Stopped with no line chosen in the list: play chooses the first album
    // and shows its page, as a click on its line does.
    if (listening_->state() == PlayState::Stopped && ListeTitres->count() > 0 &&
        ListeTitres->selectedItems().isEmpty()) {
        ListeTitres->setCurrentRow(0);
        return ListeDblClick();
    }
    const content::Album* album = selectedAlbum();
    if (album == nullptr) return;
    listening_->playPause(*album);
}

void TPlayerForm::ArretPisteClick() {
    listening_->stop();
}

void TPlayerForm::seekToMs(qint64 ms) {
    if (listening_->state() != PlayState::Stopped) return listening_->seekToMs(ms);
    // Opened as by the play button, then moved before it plays.
    LecturePisteClick();
    listening_->startAt(ms);
}

void TPlayerForm::clearReadouts() {
    DurationText->setText(QString::fromUtf16(player::kZeroTime));
}

void TPlayerForm::soundState(audio::PlayerState state) {
    switch (state) {
    case audio::PlayerState::EndOfStream:
    case audio::PlayerState::Stopped:
        clearReadouts();
        [[fallthrough]];
    case audio::PlayerState::Paused:
        LecturePiste->setGlyph(Imlecture->picture());
        break;
    case audio::PlayerState::Playing:
        LecturePiste->setGlyph(ImPause->picture());
        break;
    }
}

// The pupil reads what happened and what to do; the player's own text is
// the teacher's, behind "Détails".
void TPlayerForm::AfficherErreur(const QString& message, int code) {
    const QString technical =
        message + QStringLiteral(" (") + listening_->errorString(code) + QLatin1Char(')');
    const ui::PupilMessage shown = ui::pupilMessage(
        code == audio::NoAudioDevice ? ui::Trouble::NoSoundOutput : ui::Trouble::SoundUnreadable,
        technical);
    if (messagePresenter_) return messagePresenter_(QStringLiteral("Erreur"), shown);
    ui::showPupilBox(shown, QStringLiteral("Erreur"));
}
