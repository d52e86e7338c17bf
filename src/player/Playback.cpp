// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Listening: choosing a title, play/pause, stop, and the audio player's
// input-state, player-state and refusal events.
#include "audio/AudioPlayer.h"
#include "player/PlayerForm.h"
#include "player/TimeFormat.h"
#include "widgets/ImageBox.h"
#include "widgets/ListBox.h"
#include "widgets/SpeedButton.h"
#include "widgets/StaticText.h"

#include <QMessageBox>
#include <limits>

using audio::PlayerState;
using PlayState = TPlayerForm::PlayState;

const content::Album* TPlayerForm::selectedAlbum() const {
    const int row = ListeTitres->currentRow();
    if (ListeTitres->count() == 0 || row < 0 || std::size_t(row) >= albums_.size()) return nullptr;
    return &albums_[std::size_t(row)];
}

// Every gesture that opens a title starts a new request: what went wrong
// with the previous one no longer counts.
void TPlayerForm::openAlbum(const content::Album& album) {
    recovery_ = Recovery::None;
    openRefused_ = false;
    startAtMs_.reset();
    XaudioPlayer->InputOpen(album.soundPath);
    Q_EMIT albumOpened(album);
}

void TPlayerForm::showAlbumPage(const content::Album& album) {
    if (album.page.isEmpty()) return;
    AfficherPage(album.page);
    PageSommaire = album.page;
}

void TPlayerForm::ListeDblClick() {
    const content::Album* album = selectedAlbum();
    if (album == nullptr) return;
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    switch (EtatLecture) {
    case PlayState::Stopped:
        openAlbum(*album);
        EtatLecture = PlayState::Playing;
        break;
    case PlayState::Playing:
    case PlayState::Paused:
        XaudioPlayer->Stop();
        EtatLecture = PlayState::Stopped;
        DurationText->setText(QString::fromUtf16(player::kZeroTime));
        openAlbum(*album);
        XaudioPlayer->Play();
        EtatLecture = PlayState::Playing;
        break;
    }
    showAlbumPage(*album);
}

void TPlayerForm::LecturePisteClick() {
    // Stopped with no line chosen in the list: play chooses the first album
    // and shows its page, as a click on its line does.
    if (EtatLecture == PlayState::Stopped && ListeTitres->count() > 0 &&
        ListeTitres->selectedItems().isEmpty()) {
        ListeTitres->setCurrentRow(0);
        return ListeDblClick();
    }
    const content::Album* album = selectedAlbum();
    if (album == nullptr) return;
    interruptVoice();
    // Waiting after a sentence for the pupil to repeat it: play goes on now.
    if (repeatWaiting_) return endRepeatWait(true);
    switch (EtatLecture) {
    case PlayState::Stopped:
        openAlbum(*album);
        EtatLecture = PlayState::Playing;
        break;
    case PlayState::Playing:
        // Nothing is playing to be paused after the end of the stream, a
        // refused open or a lost sound device: one press plays.
        if (recovery_ == Recovery::Reopen) {
            openAlbum(*album);
        } else if (recovery_ == Recovery::Resume) {
            recovery_ = Recovery::None;
            openRefused_ = false;
            XaudioPlayer->Play();
        } else {
            XaudioPlayer->Pause();
            EtatLecture = PlayState::Paused;
        }
        break;
    case PlayState::Paused:
        openRefused_ = false;
        XaudioPlayer->Play();
        EtatLecture = PlayState::Playing;
        break;
    }
}

void TPlayerForm::ArretPisteClick() {
    interruptVoice();
    if (repeatWaiting_) endRepeatWait(false);
    recovery_ = Recovery::None;
    XaudioPlayer->Stop();
    EtatLecture = PlayState::Stopped;
    DurationText->setText(QString::fromUtf16(player::kZeroTime));
}

void TPlayerForm::XaudioPlayerNotifyInputState(audio::InputState state) {
    if (state != audio::InputState::Open) return;
    // From the place asked for (a cue clicked), held to the title.
    if (startAtMs_ && *startAtMs_ > 0)
        XaudioPlayer->SeekBy(int(std::min<qint64>(*startAtMs_, std::numeric_limits<int>::max())));
    startAtMs_.reset();
    XaudioPlayer->Play();
}

void TPlayerForm::XaudioPlayerNotifyPlayerState(audio::PlayerState state) {
    switch (state) {
    case PlayerState::EndOfStream:
        recovery_ = Recovery::Reopen;
        [[fallthrough]];
    case PlayerState::Stopped:
        // Wound back to the start (a seek reports no player state in return).
        XaudioPlayer->InputSeek(0, 1);
        LecturePiste->setGlyph(Imlecture->picture());
        DurationText->setText(QString::fromUtf16(player::kZeroTime));
        break;
    case PlayerState::Playing:
        recovery_ = Recovery::None;
        LecturePiste->setGlyph(ImPause->picture());
        break;
    case PlayerState::Paused:
        // Paused while the pupil had it playing: the player paused itself.
        if (EtatLecture == PlayState::Playing && recovery_ == Recovery::None)
            recovery_ = Recovery::Resume;
        LecturePiste->setGlyph(Imlecture->picture());
        break;
    }
}

void TPlayerForm::XaudioPlayerNotifyNack(audio::Command command, qint16 code) {
    if (command == audio::Command::Play) {
        if (openRefused_) {
            openRefused_ = false;
            return;
        }
        AfficherErreur(QStringLiteral("Cannot Play Stream"), code);
    } else if (command == audio::Command::InputOpen) {
        recovery_ = Recovery::Reopen;
        // Before the box: its event loop may deliver the Play refusal.
        openRefused_ = true;
        AfficherErreur(QStringLiteral("Cannot Open Input"), code);
    }
}

void TPlayerForm::AfficherErreur(const QString& message, int code) {
    const QString text =
        message + QStringLiteral(" (") + XaudioPlayer->ErrorString(code) + QLatin1Char(')');
    if (messagePresenter_) {
        messagePresenter_(QStringLiteral("Erreur"), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), text, QMessageBox::Ok, this);
    box.exec();
}
